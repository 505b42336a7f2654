/*
 * Draws the font panel's pictures: seven three-state buttons of 21 units, the Stop button strip, a
 * fixed pixel mark of two Ts, and a 29-frame animation strip. Each button and the Stop strip is
 * drawn once per state, joined normal, hover, pressed, and flattened onto the stripe matte with a
 * mask colour. The pressed state moves its glyph down and right. The mark is set pixel by pixel at
 * a fixed size, and the animation frames are painted side by side onto one transparent canvas.
 */
#include "res/ArtworkTable.h"
#include "res/tools/ArtDraw.h"

#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace art {

// Font panel buttons sit on the pinstripes, like the colour panel's.
static const QColor kStripeMatte{241, 241, 241};

static QPen GlyphPen(QColor colour, double width = 2)
{
    // Flat caps and mitre joins give the strokes square ends and sharp corners.
    return QPen(colour, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

// Glyphs are drawn with strokes so that no installed font changes them.
static void DrawButtonGlyph(QPainter& p, int id, const ButtonLook& look, double d)
{
    // d moves the glyph along both x and y, so the pressed glyph sits down and right. An id
    // outside the cases draws only the face.
    p.setBrush(Qt::NoBrush);
    switch (id) {
    case 170: {  // Bold: a heavy B
        QPainterPath b;
        b.moveTo(7 + d, 5 + d);
        b.lineTo(11 + d, 5 + d);
        // A -180 sweep runs clockwise round the right side, making the upper bowl. The lower
        // bowl's rectangle is half a unit further right, so that bowl stands out a little more.
        b.arcTo(QRectF(8 + d, 5 + d, 6, 5), 90, -180);
        b.lineTo(7 + d, 10 + d);
        b.moveTo(7 + d, 10 + d);
        b.lineTo(11.5 + d, 10 + d);
        b.arcTo(QRectF(8.5 + d, 10 + d, 6, 6), 90, -180);
        b.lineTo(7 + d, 16 + d);
        b.closeSubpath();
        p.setPen(GlyphPen(look.glyph, 2.4));
        p.drawPath(b);
        // The spine is drawn on its own, from y 4 to 17, one unit past the bowls at each end.
        p.drawLine(QPointF(7 + d, 4 + d), QPointF(7 + d, 17 + d));
        break;
    }
    case 171:  // Italic: a slanted I with serifs
        p.setPen(GlyphPen(look.glyph, 1.6));
        p.drawLine(QPointF(12 + d, 5 + d), QPointF(9 + d, 16 + d));
        p.drawLine(QPointF(9.5 + d, 5 + d), QPointF(15 + d, 5 + d));
        p.drawLine(QPointF(6.5 + d, 16 + d), QPointF(12 + d, 16 + d));
        break;
    case 178: {  // Underline: U over a bar
        QPainterPath u;
        u.moveTo(6.5 + d, 4 + d);
        u.lineTo(6.5 + d, 10 + d);
        // The arc runs from the left (180 degrees) round the bottom to the right, giving the U's
        // curve.
        u.arcTo(QRectF(6.5 + d, 6.5 + d, 8, 7), 180, 180);
        u.lineTo(14.5 + d, 4 + d);
        p.setPen(GlyphPen(look.glyph, 1.6));
        p.drawPath(u);
        p.fillRect(QRectF(5 + d, 15.5 + d, 11, 1.5), look.glyph);
        break;
    }
    case 172: {  // Text colour: an A over a red bar
        p.setPen(GlyphPen(look.glyph, 1.6));
        QPainterPath a;
        a.moveTo(6 + d, 13 + d);
        a.lineTo(10.5 + d, 3.5 + d);
        a.lineTo(15 + d, 13 + d);
        a.moveTo(8 + d, 9.5 + d);
        a.lineTo(13 + d, 9.5 + d);
        p.drawPath(a);
        // The red bar keeps its colour in every state; only the A follows look.glyph.
        p.fillRect(QRectF(4 + d, 15 + d, 13, 3), kRed);
        break;
    }
    case 173:  // Background colour: a filled card behind a small A
        p.setPen(QPen(look.glyph, 1));
        p.setBrush(kSky);
        p.drawRect(QRectF(4.5 + d, 4.5 + d, 12, 12));
        p.setPen(GlyphPen(look.glyph, 1.4));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(7.5 + d, 14 + d), QPointF(10.5 + d, 7 + d));
        p.drawLine(QPointF(10.5 + d, 7 + d), QPointF(13.5 + d, 14 + d));
        break;
    case 174: {  // Add fonts: a folder with a plus
        p.setPen(QPen(look.glyph, 1));
        p.setBrush(kYellow);
        QPainterPath folder;
        folder.moveTo(3.5 + d, 6.5 + d);
        folder.lineTo(8 + d, 6.5 + d);
        folder.lineTo(9.5 + d, 8 + d);
        folder.lineTo(15.5 + d, 8 + d);
        folder.lineTo(15.5 + d, 16.5 + d);
        folder.lineTo(3.5 + d, 16.5 + d);
        folder.closeSubpath();
        p.drawPath(folder);
        // Two 2-unit green bars cross over the folder's top right to form the plus.
        p.fillRect(QRectF(13 + d, 2 + d, 2, 7), kGreen);
        p.fillRect(QRectF(10.5 + d, 4.5 + d, 7, 2), kGreen);
        break;
    }
    case 183:  // Big viewer: a window with an enlarged A
        p.setPen(QPen(look.glyph, 1));
        p.setBrush(kPaper);
        p.drawRect(QRectF(3.5 + d, 4.5 + d, 14, 12));
        p.fillRect(QRectF(4 + d, 5 + d, 13, 2), kBlue);
        p.setPen(GlyphPen(kInk, 1.4));
        p.drawLine(QPointF(7 + d, 15 + d), QPointF(10.5 + d, 8 + d));
        p.drawLine(QPointF(10.5 + d, 8 + d), QPointF(14 + d, 15 + d));
        p.drawLine(QPointF(8.5 + d, 12.5 + d), QPointF(12.5 + d, 12.5 + d));
        break;
    default: break;
    }
}

static QImage DrawFontButtonImage(int id, ButtonState state)
{
    QImage image = NewCanvas(21, 21);
    QPainter p;
    BeginPainter(p, image);
    const ButtonLook look = LookOf(state);
    p.setPen(QPen(look.border, 1));
    p.setBrush(look.face);
    // The 0.5 to 20.5 rectangle keeps the 1-unit border inside the 21-unit canvas.
    p.drawRoundedRect(QRectF(0.5, 0.5, 20, 20), 3, 3);
    // The pressed shift here is half a unit, passed as d, not look.dy.
    DrawButtonGlyph(p, id, look, state == ButtonState::Pressed ? 0.5 : 0);
    return image;
}

QImage DrawFontButtonStrip(int id)
{
    const QImage strip = JoinStrip({DrawFontButtonImage(id, ButtonState::Normal),
                                    DrawFontButtonImage(id, ButtonState::Hover),
                                    DrawFontButtonImage(id, ButtonState::Pressed)});
    return FlattenOnMask(strip, kStripeMatte, kYellowMask);
}

// Two capital Ts, a grey one up and left behind a black one, on white.
QImage DrawTrueTypeMark()
{
    // The mark uses a fixed 15 x 16 opaque image instead of NewCanvas, so it ignores the draw
    // scale; DrawArtworkAt enlarges it block by block instead.
    QImage image(15, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Each T is a 2-pixel bar 9 wide, a 2-pixel stem 10 tall at x0 + 3 and x0 + 4, and two foot
    // pixels beside the stem's last row. The loops stop at the image edges, but the foot pixels
    // are not checked. For (1,2) the feet land at (3,11) and (6,11); for (5,5) at (7,14) and
    // (10,14).
    const auto tee = [&image](int x0, int y0, QRgb colour) {
        for (int x = x0; x < x0 + 9 && x < 15; ++x) {
            image.setPixel(x, y0, colour);
            image.setPixel(x, y0 + 1, colour);
        }
        for (int y = y0; y < y0 + 10 && y < 16; ++y) {
            image.setPixel(x0 + 3, y, colour);
            image.setPixel(x0 + 4, y, colour);
        }
        image.setPixel(x0 + 2, y0 + 9, colour);
        image.setPixel(x0 + 5, y0 + 9, colour);
    };
    tee(1, 2, qRgb(128, 128, 128));
    // The black T is drawn second, so it covers the grey one where they overlap.
    tee(5, 5, qRgb(0, 0, 0));
    return image;
}

// "Stop" in strokes, with a red stop square before it.
static QImage DrawStopImage(ButtonState state)
{
    QImage image = NewCanvas(138, 26);
    QPainter p;
    BeginPainter(p, image);
    const ButtonLook look = LookOf(state);
    p.setPen(QPen(look.border, 1));
    p.setBrush(look.face);
    p.drawRoundedRect(QRectF(0.5, 0.5, 137, 25), 5, 5);
    // Pressed, the whole content moves by 1 unit and the red square turns paper.
    const double d = state == ButtonState::Pressed ? 1 : 0;
    p.setPen(Qt::NoPen);
    p.setBrush(state == ButtonState::Pressed ? kPaper : kRed);
    p.drawRoundedRect(QRectF(42 + d, 7 + d, 12, 12), 2, 2);
    p.setPen(GlyphPen(look.glyph, 2));
    p.setBrush(Qt::NoBrush);
    QPainterPath word;
    word.moveTo(69 + d, 8.5 + d);  // S
    word.cubicTo(67 + d, 6 + d, 60 + d, 6.5 + d, 61 + d, 10 + d);
    word.cubicTo(62 + d, 13 + d, 69 + d, 12.5 + d, 69 + d, 16 + d);
    word.cubicTo(69 + d, 20 + d, 62 + d, 20 + d, 60.5 + d, 17.5 + d);
    word.moveTo(75 + d, 7 + d);  // t
    word.lineTo(75 + d, 18 + d);
    word.lineTo(78 + d, 18.5 + d);
    word.moveTo(72.5 + d, 11 + d);
    word.lineTo(78 + d, 11 + d);
    word.addEllipse(QRectF(81 + d, 11 + d, 7, 8));  // o
    word.moveTo(92 + d, 11 + d);                    // p
    word.lineTo(92 + d, 23 + d);
    word.moveTo(92 + d, 12.5 + d);
    // The -320 sweep from 160 degrees runs clockwise and leaves a gap on the left, where the p's
    // stem is.
    word.arcTo(QRectF(92 + d, 11 + d, 7, 8), 160, -320);
    p.drawPath(word);
    return image;
}

QImage DrawStopStrip()
{
    const QImage strip =
        JoinStrip({DrawStopImage(ButtonState::Normal), DrawStopImage(ButtonState::Hover),
                   DrawStopImage(ButtonState::Pressed)});
    // The mask here is kWhiteMask, not the yellow one the font buttons use.
    return FlattenOnMask(strip, kStripeMatte, kWhiteMask);
}

// The add-fonts animation: a page of letters at the left, an open folder at
// the right, and a letter A flying from one to the other along an arc while
// the page's lines fill in. 29 frames of 80 x 50 on a transparent ground.
static QImage DrawScanFrame(int frame)
{
    QImage image = NewCanvas(80, 50);
    QPainter p;
    BeginPainter(p, image);
    p.setPen(QPen(kInkSoft, 1));
    p.setBrush(kPaper);
    p.drawRect(QRectF(6.5, 8.5, 22, 30));
    // Integer division spreads the five lines over the frames: frame 0 gives 0 blue lines, frame 6
    // gives 1 (30 / 29), and frame 28 gives 4 (140 / 29).
    const int filled = frame * 5 / 29;
    for (int line = 0; line < 5; ++line)
        p.fillRect(QRectF(10, 13 + line * 5, line < filled ? 15 : 8, 2),
                   line < filled ? kBlue : kSteel);
    p.setPen(QPen(kInk, 1));
    p.setBrush(kYellow);
    QPainterPath folder;
    folder.moveTo(52.5, 18.5);
    folder.lineTo(60, 18.5);
    folder.lineTo(62, 21.5);
    folder.lineTo(74.5, 21.5);
    folder.lineTo(74.5, 40.5);
    folder.lineTo(52.5, 40.5);
    folder.closeSubpath();
    p.drawPath(folder);
    // t runs from 0 at frame 0 to 1 at frame 28. x goes from 22 to 62, y rises 18 units to its
    // peak at frame 14 (y = 6), and the letter shrinks to 0.65 of its size.
    const double t = static_cast<double>(frame) / 28.0;
    const double x = 22 + t * 40;
    const double y = 24 - std::sin(t * std::numbers::pi) * 18;
    const double s = 1.0 - 0.35 * t;
    // The colour alternates each frame between the accent and its dark shade.
    p.setPen(GlyphPen(frame % 2 ? kBlueDark : kBlue, 2));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(x - 5 * s, y + 6 * s), QPointF(x, y - 6 * s));
    p.drawLine(QPointF(x, y - 6 * s), QPointF(x + 5 * s, y + 6 * s));
    p.drawLine(QPointF(x - 2.5 * s, y + 1.5 * s), QPointF(x + 2.5 * s, y + 1.5 * s));
    return image;
}

QImage DrawScanAnimation()
{
    QImage strip = NewCanvas(80 * 29, 50);
    QPainter p(&strip);
    // Frame n is placed at x = 80 * n, so the strip is 29 frames of 80 units in a row.
    for (int frame = 0; frame < 29; ++frame)
        p.drawImage(frame * 80, 0, DrawScanFrame(frame));
    return strip;
}

}  // namespace art
