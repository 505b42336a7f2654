#include "res/tools/ArtDraw.h"

#include <QLinearGradient>

#include <array>
#include <string_view>

namespace art {

// A 5 x 7 dot-matrix alphabet, one string per row, '#' inked. The About
// picture's lettering is set from it, so no installed font takes part and
// the generator draws the same picture on every machine.
struct DotGlyph {
    char letter;
    std::array<std::string_view, 7> rows;
};

static constexpr DotGlyph kDotFont[] = {
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {' ', {".....", ".....", ".....", ".....", ".....", ".....", "....."}},
};

static const DotGlyph* FindGlyph(char letter)
{
    for (const DotGlyph& glyph : kDotFont) {
        if (glyph.letter == letter)
            return &glyph;
    }
    return nullptr;
}

static double DotTextWidth(std::string_view text, double cell)
{
    return text.empty() ? 0 : (static_cast<double>(text.size()) * 6 - 1) * cell;
}

// Each inked cell is a round dot; `colorAt` picks its colour by column.
template <typename ColorAt>
static void DrawDotText(QPainter& p, std::string_view text, QPointF origin, double cell,
                        ColorAt colorAt)
{
    p.setPen(Qt::NoPen);
    int column = 0;
    for (const char letter : text) {
        const DotGlyph* glyph = FindGlyph(letter);
        for (int row = 0; glyph && row < 7; ++row) {
            for (int col = 0; col < 5; ++col) {
                if (glyph->rows[row][col] != '#')
                    continue;
                p.setBrush(colorAt(column + col));
                p.drawEllipse(QPointF(origin.x() + (column + col + 0.5) * cell,
                                      origin.y() + (row + 0.5) * cell),
                              cell * 0.42, cell * 0.42);
            }
        }
        column += 6;
    }
}

// Row 5 of the Adobe swatches: the colour wheel the title runs through.
static constexpr std::array<QRgb, 16> kWheel = {
    0xEE1D24, 0xF16522, 0xF7941D, 0xFFF100, 0x8FC63D, 0x37B44A, 0x00A650, 0x00A99E,
    0x00AEEF, 0x0072BC, 0x0054A5, 0x2F3192, 0x652C91, 0x91278F, 0xED008C, 0xEE105A};

QImage DrawAboutPicture()
{
    constexpr int kWidth = 330;
    constexpr int kHeight = 230;
    // Ink keeps this far from every edge: the box shows the picture to its
    // last pixel, and lettering that touches a border reads as cut off.
    constexpr double kMargin = 16;
    // Drawn at the scale asked for, in the picture's own pixels: at 2x and
    // 3x every dot and edge is drawn anew rather than enlarged.
    QImage image(kWidth * DrawScale(), kHeight * DrawScale(), QImage::Format_RGB32);
    image.setDevicePixelRatio(DrawScale());
    image.fill(kPaper);
    QPainter p;
    BeginPainter(p, image);

    QLinearGradient sky(0, 0, 0, 150);
    sky.setColorAt(0, QColor(0x1A, 0x2A, 0x44));
    sky.setColorAt(1, kBlueDark);
    p.fillRect(QRect(0, 0, kWidth, 150), sky);

    // The title, its dots running once round the colour wheel.
    const std::string_view title = "HUELET";
    const double cell = 4.8;
    // Centred in the space right of the tile, well clear of the right edge.
    const double titleLeft = 124 + (kWidth - kMargin - 124 - DotTextWidth(title, cell)) / 2;
    DrawDotText(p, title, QPointF(titleLeft, 30), cell, [&](int column) {
        const int index =
            column * static_cast<int>(kWheel.size()) / static_cast<int>(title.size() * 6);
        return QColor(QRgb(0xFF000000u | kWheel[static_cast<std::size_t>(index) % kWheel.size()]));
    });
    const auto white = [](int) { return kPaper; };
    const auto soft = [](int) { return kSky; };
    DrawDotText(p, "VERSION 2.0", QPointF(titleLeft, 92), 2.5, white);
    DrawDotText(p, "COLOUR TOOLBOX", QPointF(titleLeft, 116), 2, soft);

    // The program's tile, large, half over the band's edge.
    p.save();
    p.translate(22, 40);
    const QImage tile = DrawAppIcon(128, 92);
    p.drawImage(0, 0, tile);
    p.restore();

    // The swatch strip along the bottom.
    const double swatch = (kWidth - 2.0 * kMargin) / static_cast<double>(kWheel.size());
    p.setPen(Qt::NoPen);
    for (std::size_t i = 0; i < kWheel.size(); ++i) {
        p.setBrush(QColor(QRgb(0xFF000000u | kWheel[i])));
        p.drawRoundedRect(
            QRectF(kMargin + static_cast<double>(i) * swatch + 1, 164, swatch - 2, 26), 3, 3);
    }
    p.setPen(QPen(kSteel, 1));
    p.drawLine(QPointF(kMargin, 200.5), QPointF(kWidth - kMargin, 200.5));
    // The last line ends 12 pixels above the bottom edge.
    DrawDotText(p, "PICK  CAPTURE  VIEW", QPointF(kMargin, 207), 1.6, [](int) { return kInkSoft; });
    return image;
}

}  // namespace art
