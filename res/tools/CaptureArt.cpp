// Pictures of the capture tool: the panel's four big buttons, the window
// capture drag pictures and cursor, the six panel backgrounds, and the
// captured-image window's buttons and icons.
#include "res/ArtworkTable.h"
#include "res/tools/ArtDraw.h"

#include <QPainterPath>

#include <array>

namespace art {

// FlattenOnMask lays the button strip on this colour before it paints the still-transparent pixels
// with the mask.
static const QColor kCaptureMatte{241, 241, 241};

// The rectangle is inset by half a unit, so the 1-unit border covers the outermost unit exactly
// instead of straddling the canvas edge. The size is in units, from LogicalSize, so the same call
// works at any draw scale.
static void Face(QPainter& p, QSizeF size, double radius, const ButtonLook& look)
{
    p.setPen(QPen(look.border, 1));
    p.setBrush(look.face);
    p.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), radius, radius);
}

// A dashed selection with a red and a blue corner handle.
static void RegionGlyph(QPainter& p, const ButtonLook& look)
{
    // Only the glyph moves by look.dy; the face stays put. Each handle is a 6-unit square centred
    // on a corner: with dy 0 the red one spans (9,10) to (15,16) and the blue one (37,34) to
    // (43,40).
    const QRectF r(12, 13 + look.dy, 28, 24);
    QPen dash(look.glyph, 1.5, Qt::DashLine);
    p.setPen(dash);
    p.setBrush(Qt::NoBrush);
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawRect(QRectF(r.left() - 3, r.top() - 3, 6, 6));
    p.setBrush(kBlue);
    p.drawRect(QRectF(r.right() - 3, r.bottom() - 3, 6, 6));
}

// A monitor with a full-frame corner mark on its screen.
static void FullScreenGlyph(QPainter& p, const ButtonLook& look)
{
    const double dy = look.dy;
    p.setPen(QPen(look.glyph, 2));
    p.setBrush(kSky);
    p.drawRoundedRect(QRectF(10, 11 + dy, 32, 23), 2, 2);
    // The stand is a stem at x 26 under the screen's bottom edge (y 34) and a base from x 19 to
    // 33.
    p.drawLine(QPointF(26, 34 + dy), QPointF(26, 39 + dy));
    p.drawLine(QPointF(19, 40 + dy), QPointF(33, 40 + dy));
    p.setPen(QPen(kPaper, 2));
    // Each array holds a corner point and the directions (+1 or -1) its two arms run in. For
    // example, {38, 15, -1, 1} draws 5 units left to (33,15) and 4 units down to (38,19), which is
    // the top-right mark.
    for (const auto& c : {std::array<double, 4>{14, 15, 1, 1},
                          {38, 15, -1, 1},
                          {14, 30, 1, -1},
                          {38, 30, -1, -1}}) {
        p.drawLine(QPointF(c[0], c[1] + dy), QPointF(c[0] + 5 * c[2], c[1] + dy));
        p.drawLine(QPointF(c[0], c[1] + dy), QPointF(c[0], c[1] + dy + 4 * c[3]));
    }
}

// A magnifying glass over a pixel grid.
static void ZoomerGlyph(QPainter& p, const ButtonLook& look)
{
    const double dy = look.dy;
    const QRectF lens(10, 9 + dy, 24, 24);
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawEllipse(lens);
    const std::array<QColor, 4> cells{kRed, kYellow, kGreen, kBlue};
    // i % 2 picks the column and i / 2 the row, so i = 3 gives the cell at (22, 21 + dy). The
    // grid's farthest corner lies about 9.9 units from the lens centre (22, 21), inside its
    // 12-unit radius, so the cells stay within the glass.
    for (int i = 0; i < 4; ++i)
        p.fillRect(QRectF(15 + (i % 2) * 7, 14 + dy + (i / 2) * 7, 7, 7),
                   cells[static_cast<std::size_t>(i)]);
    p.setPen(QPen(look.glyph, 3));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(lens);
    // The round-capped 5-unit handle starts near the lens rim and runs diagonally down and right
    // to (41, 40).
    p.setPen(QPen(look.glyph, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(31, 30 + dy), QPointF(41, 40 + dy));
}

// Three desktop icons, one of them being moved back into place.
static void DeskIconGlyph(QPainter& p, const ButtonLook& look)
{
    const double dy = look.dy;
    const std::array<QColor, 3> fills{kYellow, kGreen, kOrange};
    // The three icons take the two left slots and the bottom-right slot. The top-right slot at
    // (29, 10) is drawn later as a dashed outline only.
    const std::array<QPointF, 3> at{QPointF(10, 10 + dy), QPointF(10, 27 + dy),
                                    QPointF(29, 27 + dy)};
    for (std::size_t i = 0; i < 3; ++i) {
        p.setPen(QPen(look.glyph, 1.5));
        p.setBrush(fills[i]);
        p.drawRoundedRect(QRectF(at[i], QSizeF(12, 10)), 2, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(look.glyph);
        // A 2-unit bar, 2 units below each 10-unit-high icon, stands for its label.
        p.drawRect(QRectF(at[i].x() + 1, at[i].y() + 12, 10, 2));
    }
    p.setPen(QPen(kBlue, 1.5, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(29, 10 + dy, 12, 10), 2, 2);
}

static QImage CaptureButtonImage(int id, ButtonState state)
{
    QImage image = NewCanvas(52, 52);
    QPainter p;
    BeginPainter(p, image);
    const ButtonLook look = LookOf(state);
    Face(p, LogicalSize(image), 8, look);
    // Any id other than 166, 167 and 186 draws the desk-icon glyph; DrawArtwork sends 200 here.
    switch (id) {
    case 166: RegionGlyph(p, look); break;
    case 167: FullScreenGlyph(p, look); break;
    case 186: ZoomerGlyph(p, look); break;
    default: DeskIconGlyph(p, look); break;
    }
    return image;
}

QImage DrawCaptureButtonStrip(int id)
{
    // The states sit left to right as normal, hover and pressed, each 52 units wide. Flattening
    // fills the transparent corners outside the rounded faces with the mask colour.
    const QImage strip = JoinStrip({CaptureButtonImage(id, ButtonState::Normal),
                                    CaptureButtonImage(id, ButtonState::Hover),
                                    CaptureButtonImage(id, ButtonState::Pressed)});
    return FlattenOnMask(strip, kCaptureMatte, kYellowMask);
}

// A window with a target over it; while dragging the target has left it.
QImage DrawWindowCapturePicture(bool dragging)
{
    QImage image = NewCanvas(52, 52);
    QPainter p;
    BeginPainter(p, image);
    // Both pictures use the normal face and are left transparent, not flattened.
    Face(p, LogicalSize(image), 8, LookOf(ButtonState::Normal));
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kPaper);
    p.drawRect(QRectF(9, 12, 30, 26));
    // The title bar is inset by 0.75, half the 1.5 pen, so it starts at the inner edge of the
    // window's border.
    p.fillRect(QRectF(9.75, 12.75, 28.5, 6), kBlue);
    if (!dragging) {
        p.setPen(QPen(kRed, 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(34, 34), 8, 8);
        // The cross arms run 11 units each way from the centre (34, 34), past the ring of radius
        // 8.
        p.drawLine(QPointF(34, 23), QPointF(34, 45));
        p.drawLine(QPointF(23, 34), QPointF(45, 34));
    } else {
        p.setPen(QPen(kSteel, 1.5, Qt::DashLine));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(34, 34), 8, 8);
    }
    return image;
}

// A target with a window corner; the hot spot is the target's centre.
QImage DrawWindowCaptureCursor()
{
    QImage image = NewCanvas(32, 32);
    QPainter p;
    BeginPainter(p, image);
    // The same target is stroked twice: a 4-unit paper pass, then a 1.5-unit red pass on top,
    // which leaves a light outline around the red lines. The arms stop 3.5 units short of the
    // centre, leaving the hot spot clear.
    for (const auto& [colour, width] : {std::pair{kPaper, 4.0}, std::pair{kRed, 1.5}}) {
        p.setPen(QPen(colour, width));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(15.5, 15.5), 8, 8);
        p.drawLine(QPointF(15.5, 2), QPointF(15.5, 12));
        p.drawLine(QPointF(15.5, 19), QPointF(15.5, 29));
        p.drawLine(QPointF(2, 15.5), QPointF(12, 15.5));
        p.drawLine(QPointF(19, 15.5), QPointF(29, 15.5));
    }
    return image;
}

// Six quiet pictures behind the panel's buttons: soft shapes in the accent
// colours, each with its own arrangement.
QImage DrawCaptureBackground(int id)
{
    QImage image = NewCanvas(146, 178);
    QPainter p;
    BeginPainter(p, image);
    const std::array<int, 6> ids{201, 203, 204, 205, 210, 211};
    std::size_t k = 0;
    // k is the id's position in ids. An id not in the list leaves k = 6, which the modulos below
    // wrap to 201's colours, but the shape positions come out different.
    while (k < ids.size() && ids[k] != id)
        ++k;
    const std::array<QColor, 6> tints{kBlue, kGreen, kOrange, kViolet, kRed, kYellow};
    QColor tint = tints[k % tints.size()];
    // The second colour is two places further on: 201 pairs blue with orange, and 203 pairs green
    // with violet.
    QColor second = tints[(k + 2) % tints.size()];
    // Alphas of 46 and 36 out of 255 keep the shapes faint.
    tint.setAlpha(46);
    second.setAlpha(36);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 5; ++i) {
        // Radii range from 18 to 47; centres range over x 20 to 139 and y 40 to 169. For k = 0: i
        // = 0 gives r 18 at (20, 40), and i = 1 gives r 29 at (67, 101). Even i takes tint, odd i
        // takes second.
        const double r = 18 + ((static_cast<int>(k) * 7 + i * 11) % 30);
        const QPointF c(20 + ((static_cast<int>(k) * 31 + i * 47) % 120),
                        40 + ((static_cast<int>(k) * 17 + i * 61) % 130));
        p.setBrush(i % 2 ? second : tint);
        p.drawEllipse(c, r, r);
    }
    // A camera aperture in the lower right, the capture tool's mark.
    QColor ink = kInkSoft;
    ink.setAlpha(70);
    p.setPen(QPen(ink, 2));
    p.setBrush(Qt::NoBrush);
    const QPointF centre(104, 140);
    p.drawEllipse(centre, 26, 26);
    for (int blade = 0; blade < 6; ++blade) {
        // save and restore keep each blade's translate and rotate from piling onto the next.
        // Turning the whole set by k * 10 degrees sets each background's aperture at its own
        // angle.
        p.save();
        p.translate(centre);
        p.rotate(blade * 60.0 + static_cast<double>(k) * 10);
        p.drawLine(QPointF(-10, -8), QPointF(16, -20));
        p.restore();
    }
    return image;
}

// clang-format off
static void WordGlyph(QPainter& p, int id, QColor colour, double dy)
{
    // Strokes, not a font, so the pictures never depend on installed fonts.
    QPen pen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    // y0 is the top of the capitals and y1 their baseline. Lower-case letters start at y0 + 3, and
    // descenders reach y1 + 3.
    const double y0 = 6 + dy, y1 = 15 + dy;
    // The small icon takes x 8 to 21 and the word starts at x 27. Each moveTo opens a new subpath,
    // so the letters stay apart when the path is stroked. Ids other than 159 and 160 draw the exit
    // word.
    if (id == 159) {  // two sheets: copy
        p.drawRect(QRectF(8, 4 + dy, 8, 10));
        p.drawRect(QRectF(11, 7 + dy, 8, 10));
        // The arc starts at 60 degrees and sweeps 240, leaving the right side open.
        path.moveTo(35, y0 + 1); path.arcTo(QRectF(27, y0, 8, 9), 60, 240);        // C
        path.moveTo(41, y0 + 4.5); path.addEllipse(QRectF(38, y0 + 3, 6, 6));      // o
        path.moveTo(47, y0 + 3); path.lineTo(47, y1 + 3);                            // p
        path.addEllipse(QRectF(47, y0 + 3, 6, 6));
        path.moveTo(56, y0 + 3); path.lineTo(59, y1 - 1);                            // y
        path.moveTo(62, y0 + 3); path.lineTo(57, y1 + 3);
    } else if (id == 160) {  // a disk: save
        p.drawRect(QRectF(8, 4 + dy, 12, 12));
        p.fillRect(QRectF(11, 4 + dy, 6, 4), colour);
        path.moveTo(34, y0 + 1); path.cubicTo(30, y0 - 1, 27, y0 + 3, 30.5, y0 + 4.5);  // S
        path.cubicTo(35, y0 + 6, 33, y1 + 1, 28, y1 - 1);
        path.moveTo(42, y0 + 3); path.addEllipse(QRectF(37, y0 + 3, 6, 6));              // a
        path.moveTo(43, y0 + 3); path.lineTo(43, y1);
        path.moveTo(46, y0 + 3); path.lineTo(49, y1); path.lineTo(52, y0 + 3);           // v
        path.moveTo(54, y0 + 6); path.lineTo(60, y0 + 6);                                 // e
        // The 300-degree arc from 0 degrees leaves the lower right open, after the e's bar.
        path.arcTo(QRectF(54, y0 + 3, 6, 6), 0, 300);
    } else {  // a door arrow: exit
        p.drawRect(QRectF(8, 4 + dy, 9, 12));
        p.drawLine(QPointF(13, 10 + dy), QPointF(21, 10 + dy));
        p.drawLine(QPointF(18, 7 + dy), QPointF(21, 10 + dy));
        p.drawLine(QPointF(18, 13 + dy), QPointF(21, 10 + dy));
        path.moveTo(34, y0); path.lineTo(28, y0); path.lineTo(28, y1); path.lineTo(34, y1);  // E
        path.moveTo(28, y0 + 4.5); path.lineTo(33, y0 + 4.5);
        path.moveTo(37, y0 + 3); path.lineTo(43, y1);                                      // x
        path.moveTo(43, y0 + 3); path.lineTo(37, y1);
        path.moveTo(47, y0 + 3); path.lineTo(47, y1);                                      // i
        // A half-unit stroke with the pen's round cap shows as the i's dot.
        path.moveTo(47, y0); path.lineTo(47, y0 + 0.5);
        path.moveTo(52, y0); path.lineTo(52, y1); path.lineTo(55, y1);                     // t
        path.moveTo(50, y0 + 3); path.lineTo(55, y0 + 3);
    }
    p.drawPath(path);
}
// clang-format on

static QImage ImageWindowButton(int id, ButtonState state)
{
    // 165 is the narrow 22-unit icon button; the word buttons are 73 units wide to fit an icon and
    // a word.
    const int width = id == 165 ? 22 : 73;
    QImage image = NewCanvas(width, 21);
    QPainter p;
    BeginPainter(p, image);
    const ButtonLook look = LookOf(state);
    Face(p, LogicalSize(image), 3, look);
    if (id == 165) {  // two corners closing in: shrink the window
        p.setPen(QPen(look.glyph, 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(5, 5 + look.dy, 12, 11));
        p.fillRect(QRectF(5, 5 + look.dy, 6, 5), look.glyph);
    } else {
        WordGlyph(p, id, look.glyph, look.dy);
    }
    return image;
}

QImage DrawImageWindowButtonStrip(int id)
{
    const QImage strip = JoinStrip({ImageWindowButton(id, ButtonState::Normal),
                                    ImageWindowButton(id, ButtonState::Hover),
                                    ImageWindowButton(id, ButtonState::Pressed)});
    // This matte is a slightly darker grey than kCaptureMatte.
    return FlattenOnMask(strip, QColor(236, 236, 236), kYellowMask);
}

// A small framed picture; the three icons differ in colour.
QImage DrawCaptureIcon(int id)
{
    QImage image = NewCanvas(16, 16);
    QPainter p;
    BeginPainter(p, image);
    // 207 pairs sky with blue, 208 a light green with green, and any other id a light orange with
    // orange.
    const QColor sky = id == 207   ? kSky
                       : id == 208 ? QColor(0xB9, 0xE3, 0xC6)
                                   : QColor(0xF6, 0xD2, 0xA2);
    const QColor hill = id == 207 ? kBlue : id == 208 ? kGreen : kOrange;
    p.setPen(QPen(kInk, 1));
    p.setBrush(sky);
    // The half-unit offset puts the 1-unit frame on whole pixels at scale 1.
    p.drawRect(QRectF(1.5, 2.5, 13, 11));
    p.setPen(Qt::NoPen);
    p.setBrush(hill);
    QPainterPath hills;
    // The hills close along y 13, just above the frame's bottom edge at 13.5.
    hills.moveTo(2, 13);
    hills.lineTo(6, 8);
    hills.lineTo(9, 11);
    hills.lineTo(11, 9);
    hills.lineTo(14, 13);
    hills.closeSubpath();
    p.drawPath(hills);
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(11, 5.5), 1.5, 1.5);
    return image;
}

}  // namespace art
