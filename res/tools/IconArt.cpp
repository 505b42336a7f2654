#include "res/ArtworkTable.h"
#include "res/tools/ArtDraw.h"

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
    static constexpr std::array<Placed, 9> text{{{&kLess, 2}, {&kP, 1}, {&kR, 1}, {&kE, 1},
                                                 {&kV, 1}, {&kI, 1}, {&kE, 1}, {&kW, 2},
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
        DrawEyedropper(p, QPointF(entry->hotX + 0.5, entry->hotY + 0.5), 22, Qt::black,
                       Qt::black, Qt::white, Qt::white);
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

} // namespace art
