/*
 * Draws the 32 x 32 toolbar glyphs, the View Style button strip and the pinstripe tile, each from
 * rectangles, ellipses and paths with no font. DrawToolbarStrip joins the four glyphs in a fixed
 * order, greys or brightens the whole strip for some ids, and passes kToolbarMask to FlattenOnMask
 * both as the matte and as the mask. The View Style button is drawn for Normal, Hover and Pressed,
 * joined in that order, and flattened on kMist.
 */
#include "res/ArtworkTable.h"
#include "res/tools/ArtDraw.h"

#include <QPainterPath>

namespace art {

QImage DrawColorpickGlyph()
{
    QImage image = NewCanvas(32, 32);
    QPainter p;
    BeginPainter(p, image);
    DrawEyedropper(p, QPointF(7.5, 21.5), 25, kInk, kInk, kPaper, kRed);
    // The drop shares the eyedropper tip's x of 7.5 and sits six pixels below it.
    DrawDrop(p, QPointF(7.5, 27.5), 3.2, kRed, kInk);
    return image;
}

QImage DrawCaptureGlyph()
{
    QImage image = NewCanvas(32, 32);
    QPainter p;
    BeginPainter(p, image);
    p.setPen(QPen(kInk, 1));
    // Camera body with its viewfinder hump.
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(11.5, 6.5, 9, 4), 1.5, 1.5);
    // The hump is drawn first, so the body, which starts at 9.5, covers its lower edge.
    p.drawRoundedRect(QRectF(3.5, 9.5, 25, 17), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlueDark);
    p.drawRect(QRectF(4, 21, 24, 5));
    // Lens.
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(16, 18), 6.5, 6.5);
    p.setBrush(kSky);
    p.drawEllipse(QPointF(16, 18), 4, 4);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawEllipse(QPointF(14.5, 16.5), 1.3, 1.3);
    // Flash.
    p.setBrush(kYellow);
    p.drawRect(QRectF(22, 12, 4, 2));
    return image;
}

QImage DrawFontviewGlyph()
{
    QImage image = NewCanvas(32, 32);
    QPainter p;
    BeginPainter(p, image);
    // Capital A as an outlined path, no font involved.
    QPainterPath a;
    // The inner triangle is a second subpath, and QPainterPath's default odd-even fill cuts it out
    // of the letter as its counter.
    a.moveTo(2, 27);
    a.lineTo(9.5, 5);
    a.lineTo(13.5, 5);
    a.lineTo(21, 27);
    a.lineTo(17, 27);
    a.lineTo(15.2, 21.5);
    a.lineTo(7.8, 21.5);
    a.lineTo(6, 27);
    a.closeSubpath();
    a.moveTo(8.9, 18);
    a.lineTo(14.1, 18);
    a.lineTo(11.5, 10);
    a.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawPath(a);
    // Small a: a bowl and a stem, in the accent colour.
    QPen pen(kBlue, 2.6);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(24.2, 22.8), 3.3, 3.6);
    p.drawLine(QPointF(28.7, 18.5), QPointF(28.7, 27));
    return image;
}

QImage DrawTrayGlyph()
{
    QImage image = NewCanvas(32, 32);
    QPainter p;
    BeginPainter(p, image);
    p.setPen(QPen(kInk, 1));
    // A window half sunk into the tray.
    p.setBrush(kPaper);
    p.drawRect(QRectF(8.5, 5.5, 15, 17));
    p.setBrush(kBlue);
    p.drawRect(QRectF(8.5, 5.5, 15, 4));
    // Down arrow on the window.
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    QPainterPath arrow;
    arrow.moveTo(14, 11);
    arrow.lineTo(18, 11);
    arrow.lineTo(18, 15);
    arrow.lineTo(20.5, 15);
    arrow.lineTo(16, 19.5);
    arrow.lineTo(11.5, 15);
    arrow.lineTo(14, 15);
    arrow.closeSubpath();
    p.drawPath(arrow);
    // The tray in front.
    p.setPen(QPen(kInk, 1));
    p.setBrush(kSteel);
    QPainterPath tray;
    // This trapezoid starts at 18.5 and is drawn after the window, so it covers the window's lower
    // part, which ends at 22.5.
    tray.moveTo(2.5, 18.5);
    tray.lineTo(29.5, 18.5);
    tray.lineTo(27.5, 27.5);
    tray.lineTo(4.5, 27.5);
    tray.closeSubpath();
    p.drawPath(tray);
    p.setPen(QPen(kPaper, 1));
    p.drawLine(QPointF(4.5, 20.5), QPointF(27.5, 20.5));
    return image;
}

QImage DrawToolbarStrip(int id)
{
    // This order fixes each tool's slot in the strip.
    QImage strip =
        JoinStrip({DrawColorpickGlyph(), DrawCaptureGlyph(), DrawFontviewGlyph(), DrawTrayGlyph()});
    // Id 132 gets a greyed strip, id 133 a strip brightened by 0.22, and any other id the plain
    // one.
    if (id == 132)
        strip = GreyOut(strip);
    else if (id == 133)
        strip = Brighten(strip, 0.22);
    const QColor matte = QColor::fromRgb(kToolbarMask);
    return FlattenOnMask(strip, matte, kToolbarMask);
}

// The View Style button: two opposed arrows, "switch the code style".
static QImage DrawConvertImage(ButtonState state)
{
    QImage image = NewCanvas(18, 20);
    QPainter p;
    BeginPainter(p, image);
    const bool pressed = state == ButtonState::Pressed;
    // The face is kPaper, kBlueLight on hover and kBlue when pressed; the pressed glyph turns
    // kPaper so it stays readable on the blue.
    const QColor face = pressed ? kBlue : state == ButtonState::Hover ? kBlueLight : kPaper;
    const QColor border = state == ButtonState::Normal ? kSteel : kBlueDark;
    const QColor glyph = pressed ? kPaper : kInk;
    p.setPen(QPen(border, 1));
    p.setBrush(face);
    p.drawRoundedRect(QRectF(0.5, 0.5, 17, 19), 2.5, 2.5);
    const double dy = pressed ? 1 : 0;
    p.setPen(QPen(glyph, 1.4, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.drawLine(QPointF(4, 7.5 + dy), QPointF(13, 7.5 + dy));
    p.drawLine(QPointF(5, 12.5 + dy), QPointF(14, 12.5 + dy));
    p.setPen(Qt::NoPen);
    p.setBrush(glyph);
    // Each arrowhead tips one shaft: the upper one points right to 15, the lower one left to 3.
    p.drawPolygon(QPolygonF({QPointF(15, 7.5 + dy), QPointF(11, 4 + dy), QPointF(11, 11 + dy)}));
    p.drawPolygon(QPolygonF({QPointF(3, 12.5 + dy), QPointF(7, 9 + dy), QPointF(7, 16 + dy)}));
    return image;
}

QImage DrawConvertStrip()
{
    const QImage strip =
        JoinStrip({DrawConvertImage(ButtonState::Normal), DrawConvertImage(ButtonState::Hover),
                   DrawConvertImage(ButtonState::Pressed)});
    return FlattenOnMask(strip, kMist, kYellowMask);
}

QImage DrawStripes()
{
    QImage image(8, 8, QImage::Format_RGB32);
    for (int y = 0; y < 8; ++y) {
        // Even rows get 232 and odd rows 250, so tiling this 8 x 8 image gives one-pixel
        // pinstripes.
        const QRgb c = (y % 2 == 0) ? qRgb(232, 232, 232) : qRgb(250, 250, 250);
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, y, c);
    }
    return image;
}

}  // namespace art
