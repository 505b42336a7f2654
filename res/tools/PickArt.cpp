/*
 * Draws the picker panel's three-state button strips and its popup arrow strip. Each button drawer
 * paints one state on a fresh canvas, with a rounded face in the colours LookOf gives and the
 * glyph on top. The three states are joined left to right as Normal, Hover, Pressed by JoinStrip,
 * then passed to FlattenOnMask with kPanelMatte and that strip's own mask colour. A pressed button
 * moves its glyph down one pixel, or its swatch content down and right. The arrow strip is set
 * pixel by pixel on an opaque image instead.
 */
#include "res/ArtworkTable.h"
#include "res/tools/ArtDraw.h"

#include <QPainterPath>

#include <array>

namespace art {

// Panel buttons sit on the pinstripes (232 and 250): edges blend to between.
static const QColor kPanelMatte{241, 241, 241};

// The rectangle sits half a pixel in and one pixel smaller, so the 1-pixel border falls on whole
// pixels: on a 13 x 13 canvas it runs from 0.5 to 12.5.
static void DrawButtonFace(QPainter& p, QSize size, double radius, const ButtonLook& look)
{
    p.setPen(QPen(look.border, 1));
    p.setBrush(look.face);
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), radius, radius);
}

// Only drawers that need nothing but the state fit this pointer; the swatch strip needs an id, so
// it joins its three states itself.
static QImage ThreeStates(QImage (*draw)(ButtonState))
{
    return JoinStrip(
        {draw(ButtonState::Normal), draw(ButtonState::Hover), draw(ButtonState::Pressed)});
}

static QImage DrawPlusImage(ButtonState state)
{
    QImage image = NewCanvas(13, 13);
    QPainter p;
    BeginPainter(p, image);
    const ButtonLook look = LookOf(state);
    DrawButtonFace(p, LogicalSize(image), 2, look);
    // Both bars are 7 pixels long, from 3 to 9, and cross at pixel 6, the centre of the 13-pixel
    // tile; the minus keeps only the horizontal bar.
    p.fillRect(3, 6, 7, 1, look.glyph);
    p.fillRect(6, 3, 1, 7, look.glyph);
    return image;
}

static QImage DrawMinusImage(ButtonState state)
{
    QImage image = NewCanvas(13, 13);
    QPainter p;
    BeginPainter(p, image);
    const ButtonLook look = LookOf(state);
    DrawButtonFace(p, LogicalSize(image), 2, look);
    p.fillRect(3, 6, 7, 1, look.glyph);
    return image;
}

QImage DrawZoomStrip(bool plus)
{
    const QImage strip = ThreeStates(plus ? DrawPlusImage : DrawMinusImage);
    // kPanelMatte's 241 grey is the midpoint of the 232 and 250 pinstripes.
    return FlattenOnMask(strip, kPanelMatte, kCyanMask);
}

// "Pick" written with strokes so no installed font changes the picture.
static void DrawPickWord(QPainter& p, QColor colour, double dy)
{
    QPen pen(colour, 2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath word;
    word.moveTo(47, 23 + dy);  // P
    word.lineTo(47, 10 + dy);
    word.lineTo(51, 10 + dy);
    // The P's bowl: half an ellipse from (51, 10) at the top, clockwise round to (51, 17), then a
    // line back to the stem at 47.
    word.arcTo(QRectF(48, 10 + dy, 6, 7), 90, -180);
    word.lineTo(47, 17 + dy);
    word.moveTo(57, 14 + dy);  // i
    word.lineTo(57, 23 + dy);
    word.moveTo(69, 15.5 + dy);  // c
    // A 270-degree arc round (65, 18) that starts at 45 degrees leaves the right-hand quarter
    // open, which makes the c.
    word.arcTo(QRectF(61, 14 + dy, 8, 8), 45, 270);
    word.moveTo(73, 9 + dy);  // k
    word.lineTo(73, 23 + dy);
    word.moveTo(79, 14 + dy);
    word.lineTo(74, 18.5 + dy);
    word.lineTo(79.5, 23 + dy);
    p.drawPath(word);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRect(QRectF(56, 10 + dy, 2, 2));
}

static QImage DrawPickImage(ButtonState state)
{
    QImage image = NewCanvas(100, 33);
    QPainter p;
    BeginPainter(p, image);
    const ButtonLook look = LookOf(state);
    DrawButtonFace(p, LogicalSize(image), 4, look);
    const double dy = state == ButtonState::Pressed ? 1 : 0;
    const bool pressed = state == ButtonState::Pressed;
    // When pressed, the first three colours change from kInk, kInk, kPaper to kPaper, kPaper,
    // kBlue; the last stays kRed.
    DrawEyedropper(p, QPointF(18.5, 24.5 + dy), 19, pressed ? kPaper : kInk,
                   pressed ? kPaper : kInk, pressed ? kBlue : kPaper, kRed);
    DrawPickWord(p, look.glyph, dy);
    return image;
}

QImage DrawPickStrip()
{
    return FlattenOnMask(ThreeStates(DrawPickImage), kPanelMatte, kPurpleMask);
}

// The swatch buttons show a miniature of their palette: Adobe as a swatch
// card of four colours, Web as a 3 x 3 block of web-safe colours, Mac as
// spectrum bands.
static void DrawSwatchContent(QPainter& p, int id, int dx)
{
    const int x0 = 4 + dx;
    const int y0 = 4 + dx;
    if (id == 146) {
        const std::array<QColor, 4> cells{kRed, kYellow, kBlue, kGreen};
        // Each palette fills a 12 x 12 area: 2 x 2 cells of 6, 3 x 3 cells of 4, or 6 bands 2
        // high. Any id other than 146 and 147 gets the bands.
        for (int i = 0; i < 4; ++i)
            p.fillRect(x0 + (i % 2) * 6, y0 + (i / 2) * 6, 6, 6, cells[i]);
    } else if (id == 147) {
        static constexpr std::array<QRgb, 9> cells{0xFFCC3300, 0xFFFF9900, 0xFFFFCC00,
                                                   0xFF339933, 0xFF00CCCC, 0xFF3366FF,
                                                   0xFF663399, 0xFFCC0066, 0xFF333333};
        for (int i = 0; i < 9; ++i)
            p.fillRect(x0 + (i % 3) * 4, y0 + (i / 3) * 4, 4, 4, QColor::fromRgb(cells[i]));
    } else {
        const std::array<QColor, 6> bands{kRed, kOrange, kYellow, kGreen, kBlue, kViolet};
        for (int i = 0; i < 6; ++i)
            p.fillRect(x0, y0 + i * 2, 12, 2, bands[i]);
    }
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::NoBrush);
    // With antialiasing off, an outlined rectangle covers its size plus the pen width, so this
    // frame lands on x0 - 1 and x0 + 12, just around the 12-pixel content.
    p.drawRect(QRect(x0 - 1, y0 - 1, 13, 13));
}

static QImage DrawSwatchImage(int id, ButtonState state)
{
    QImage image = NewCanvas(20, 20);
    QPainter p;
    BeginPainter(p, image);
    ButtonLook look = LookOf(state);
    if (state == ButtonState::Pressed)
        look.face = kSky;
    DrawButtonFace(p, LogicalSize(image), 2.5, look);
    // Turned off only after the face is drawn, so the face keeps smooth corners while the cells
    // and frame stay on whole pixels.
    p.setRenderHint(QPainter::Antialiasing, false);
    DrawSwatchContent(p, id, state == ButtonState::Pressed ? 1 : 0);
    return image;
}

QImage DrawSwatchStrip(int id)
{
    const QImage strip = JoinStrip({DrawSwatchImage(id, ButtonState::Normal),
                                    DrawSwatchImage(id, ButtonState::Hover),
                                    DrawSwatchImage(id, ButtonState::Pressed)});
    return FlattenOnMask(strip, kPanelMatte, kPanelGreyMask);
}

QImage DrawArrowStrip()
{
    // Normal, pressed, disabled: a 7 x 4 triangle pointing down at the popup.
    const std::array<QColor, 3> colours{kInk, kBlue, kSteel};
    QImage image(21, 4, QImage::Format_RGB32);
    image.fill(QColor::fromRgb(kBlueMask));
    for (int i = 0; i < 3; ++i) {
        for (int row = 0; row < 4; ++row) {
            // Each row loses one pixel at each end: row 0 covers x 0..6, row 1 covers 1..5, row 2
            // covers 2..4, and row 3 is the single tip pixel at 3. Adding i * 7 moves to the next
            // frame of the 21-pixel strip.
            for (int x = row; x < 7 - row; ++x)
                image.setPixel(i * 7 + x, row, colours[i].rgb());
        }
    }
    return image;
}

}  // namespace art
