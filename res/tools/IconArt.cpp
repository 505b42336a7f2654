#include "res/ArtworkTable.h"
#include "res/tools/ArtDraw.h"

#include <QPainterPath>

#include <algorithm>
#include <array>
#include <string_view>

namespace art {

// A 7-pixel-high hand-set alphabet for the idle picture: one string per
// row, '#' inked. Drawn pixel by pixel, so no installed font takes part.
struct Glyph {
    std::array<std::string_view, 7> rows;
};

static constexpr Glyph kLess{{"...#", "..#.", ".#..", "#...", ".#..", "..#.", "...#"}};
static constexpr Glyph kGreater{{"#...", ".#..", "..#.", "...#", "..#.", ".#..", "#..."}};
static constexpr Glyph kP{{"###.", "#..#", "#..#", "###.", "#...", "#...", "#..."}};
static constexpr Glyph kR{{"...", "...", "#.#", "##.", "#..", "#..", "#.."}};
static constexpr Glyph kE{{"....", "....", ".##.", "#..#", "####", "#...", ".###"}};
static constexpr Glyph kV{{".....", ".....", "#...#", "#...#", ".#.#.", ".#.#.", "..#.."}};
static constexpr Glyph kI{{"#", ".", "#", "#", "#", "#", "#"}};
static constexpr Glyph kW{{".....", ".....", "#...#", "#...#", "#.#.#", "#.#.#", ".#.#."}};

QImage DrawPreviewPicture()
{
    struct Placed {
        const Glyph* glyph;
        int gapAfter;
    };
    static constexpr std::array<Placed, 9> text{{{&kLess, 2},
                                                 {&kP, 1},
                                                 {&kR, 1},
                                                 {&kE, 1},
                                                 {&kV, 1},
                                                 {&kI, 1},
                                                 {&kE, 1},
                                                 {&kW, 2},
                                                 {&kGreater, 0}}};
    int width = 0;
    for (const Placed& placed : text)
        width += static_cast<int>(placed.glyph->rows[0].size()) + placed.gapAfter;
    QImage image(48, 7, QImage::Format_RGB32);
    image.fill(qRgb(230, 230, 230));
    int x = (48 - width) / 2;
    for (const Placed& placed : text) {
        const int w = static_cast<int>(placed.glyph->rows[0].size());
        for (int row = 0; row < 7; ++row) {
            for (int col = 0; col < w; ++col) {
                if (placed.glyph->rows[row][col] == '#')
                    image.setPixel(x + col, row, qRgb(90, 90, 90));
            }
        }
        x += w + placed.gapAfter;
    }
    return image;
}

// The program's tile: a rounded square with the eyedropper and its drop.
QImage DrawAppIcon(int id, int size)
{
    QImage image = NewCanvas(size, size);
    QPainter p;
    BeginPainter(p, image);
    PaintAppIcon(p, id, size);
    return image;
}

void PaintAppIcon(QPainter& p, int id, double size)
{
    const double s = size;
    const QColor tile = id == 195 ? kInk : kBlue;
    const QColor edge = id == 195 ? QColor(0x1A, 0x22, 0x2B) : kBlueDark;
    p.setPen(QPen(edge, 1));
    p.setBrush(tile);
    p.drawRoundedRect(QRectF(0.5, 0.5, s - 1, s - 1), s * 0.2, s * 0.2);
    const QPointF tip(s * 0.30, s * 0.64);
    DrawEyedropper(p, tip, s * 0.60, QColor(0x1A, 0x22, 0x2B), kPaper, kPaper, kRed);
    DrawDrop(p, QPointF(s * 0.30, s * 0.80), s * 0.085, kRed, QColor());
}

// Black and white, with a white rim so it shows on dark and light screens.
QImage DrawEyedropperCursor()
{
    const ArtworkEntry* entry = FindArtwork(142, ArtKind::Cursor);
    QImage image = NewCanvas(32, 32);
    {
        QPainter p;
        BeginPainter(p, image);
        DrawEyedropper(p, QPointF(entry->hotX + 0.5, entry->hotY + 0.5), 22, Qt::black, Qt::black,
                       Qt::white, Qt::white);
    }
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    const QImage src = out.copy();
    auto solid = [&src](int x, int y) {
        return x >= 0 && y >= 0 && x < 32 && y < 32 && qAlpha(src.pixel(x, y)) >= 96;
    };
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (solid(x, y))
                continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy) {
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = solid(x + dx, y + dy);
            }
            if (near)
                out.setPixel(x, y, qRgba(255, 255, 255, 255));
        }
    }
    out.setPixel(entry->hotX, entry->hotY, qRgba(0, 0, 0, 255));
    return out;
}

// A lens over a 3 x 3 block of enlarged pixels: what the zoomer shows.
QImage DrawZoomerIcon(int size)
{
    QImage image = NewCanvas(size, size);
    const double s = size;
    {
        QPainter grid(&image);
        // Hard-edged squares, as the magnified screen looks.
        const QColor cells[9] = {kBlue,  kSky,    kYellow, kSky,   kRed,
                                 kGreen, kYellow, kGreen,  kViolet};
        const int cell = size / 6;
        const int left = static_cast<int>(size * 0.42) - cell * 3 / 2;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col)
                grid.fillRect(left + col * cell, left + row * cell, cell, cell,
                              cells[row * 3 + col]);
    }
    QPainter p;
    BeginPainter(p, image);
    const QPointF centre(s * 0.42, s * 0.42);
    const double radius = s * 0.30;
    p.setPen(QPen(kInk, std::max(1.5, s * 0.09)));
    p.setBrush(QColor(kBlueLight.red(), kBlueLight.green(), kBlueLight.blue(), 110));
    p.drawEllipse(centre, radius, radius);
    p.setPen(QPen(kInk, std::max(2.5, s * 0.16), Qt::SolidLine, Qt::RoundCap));
    const double reach = radius * 0.72;
    p.drawLine(QPointF(centre.x() + reach, centre.y() + reach), QPointF(s * 0.90, s * 0.90));
    return image;
}

// The big font viewer: a large capital A in a window with a blue title bar.
// Laid out on a 16-unit grid and scaled, so the 32-pixel icon stays crisp.
QImage DrawBigViewerIcon(int size)
{
    QImage image = NewCanvas(size, size);
    QPainter p;
    BeginPainter(p, image);
    p.scale(size / 16.0, size / 16.0);
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawRect(QRectF(0.5, 1.5, 15, 13));
    p.fillRect(QRectF(1, 2, 14, 2), kBlue);
    // Capital A as an outlined path, no font involved.
    QPainterPath a;
    a.moveTo(3, 14);
    a.lineTo(7, 5);
    a.lineTo(9, 5);
    a.lineTo(13, 14);
    a.lineTo(11, 14);
    a.lineTo(10.1, 12);
    a.lineTo(5.9, 12);
    a.lineTo(5, 14);
    a.closeSubpath();
    a.moveTo(6.6, 10.4);
    a.lineTo(9.4, 10.4);
    a.lineTo(8, 7.2);
    a.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPath(a);
    return image;
}

// The desktop-icon snapshot: a screen holding a column grid of icons, with a
// pin that keeps their places.
QImage DrawDeskIconSnapshotIcon(int size)
{
    QImage image = NewCanvas(size, size);
    QPainter p;
    BeginPainter(p, image);
    p.scale(size / 16.0, size / 16.0);
    p.setPen(QPen(kInk, 1));
    p.setBrush(kSky);
    p.drawRect(QRectF(0.5, 0.5, 15, 11));
    p.fillRect(QRectF(7, 12, 2, 2), kInk);
    p.fillRect(QRectF(4, 14, 8, 1), kInk);
    const QColor cells[6] = {kYellow, kGreen, kOrange, kPaper, kViolet, kYellow};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 2; ++col)
            p.fillRect(QRectF(2 + col * 3, 2 + row * 3, 2, 2), cells[row * 2 + col]);
    // The pin: a red head on a needle stuck straight into the screen.
    p.fillRect(QRectF(11, 6, 1, 4), kInk);
    p.setPen(QPen(kInk, 0.8));
    p.setBrush(kRed);
    p.drawEllipse(QPointF(11.5, 4.5), 2.2, 2.2);
    return image;
}

}  // namespace art
