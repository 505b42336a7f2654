/*
 * Drawing helpers for the artwork generator, built around a process-wide draw scale. SetDrawScale
 * must run before a canvas is made, since NewCanvas reads the scale when it creates the image.
 * Brighten and GreyOut filter finished drawings, JoinStrip lays images side by side into a strip,
 * and FlattenOnMask turns a transparent drawing into the opaque, mask-keyed form the artwork table
 * describes.
 */
#include "res/tools/ArtDraw.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace art {

namespace {
int g_drawScale = 1;
}  // namespace

// Scales below 1, zero and negatives included, are raised to 1.
void SetDrawScale(int scale) { g_drawScale = scale < 1 ? 1 : scale; }

int DrawScale() { return g_drawScale; }

QSize LogicalSize(const QImage& image) { return image.deviceIndependentSize().toSize(); }

QImage NewCanvas(int width, int height)
{
    // Device pixels are the logical size times the scale, and the ratio lets painters work in
    // logical units: a 21x21 canvas at scale 2 is 42x42 pixels.
    QImage image(width * g_drawScale, height * g_drawScale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(g_drawScale);
    image.fill(Qt::transparent);
    return image;
}

void BeginPainter(QPainter& p, QImage& image)
{
    p.begin(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
}

QImage FlattenOnMask(const QImage& drawing, QColor matte, QRgb mask)
{
    QImage out(drawing.size(), QImage::Format_RGB32);
    out.setDevicePixelRatio(drawing.devicePixelRatio());
    out.fill(matte);
    {
        QPainter p(&out);
        p.drawImage(0, 0, drawing);
    }
    const QImage src = drawing.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = mask | 0xFF000000u;
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        const auto* alpha = reinterpret_cast<const QRgb*>(src.constScanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            // Fully transparent pixels become the mask colour; partly covered ones keep the colour
            // blended onto the matte.
            if (qAlpha(alpha[x]) == 0) {
                line[x] = key;
            } else if ((line[x] | 0xFF000000u) == key) {
                const int b = qBlue(key);
                line[x] = qRgb(qRed(key), qGreen(key), b > 0 ? b - 1 : b + 1);
            }
        }
    }
    return out;
}

static QImage MapColours(const QImage& image, QRgb (*fn)(QRgb, double), double amount)
{
    // The filters see straight, non-premultiplied channels; the result goes back to premultiplied
    // for painting.
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = fn(line[x], amount);
    }
    return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

static QRgb BrightenPixel(QRgb c, double amount)
{
    // Each channel moves that fraction of the way to 255: at 0.5 a channel of 100 becomes 100 +
    // lround(77.5) = 178, and alpha is kept.
    auto up = [amount](int v) { return v + static_cast<int>(std::lround((255 - v) * amount)); };
    return qRgba(up(qRed(c)), up(qGreen(c)), up(qBlue(c)), qAlpha(c));
}

static QRgb GreyPixel(QRgb c, double)
{
    // Integer luma so the result never depends on floating-point details.
    const int luma = (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000;
    const int grey = 128 + luma * 100 / 255;  // flat, light greys: 128..228
    return qRgba(grey, grey, grey, qAlpha(c));
}

QImage Brighten(const QImage& image, double amount)
{
    return MapColours(image, BrightenPixel, amount);
}

QImage GreyOut(const QImage& image) { return MapColours(image, GreyPixel, 0); }

QImage JoinStrip(std::initializer_list<QImage> images)
{
    int width = 0;
    int height = 0;
    for (const QImage& image : images) {
        width += image.width();
        height = std::max(height, image.height());
    }
    // The list must hold at least one image: the first gives the strip's format and ratio, and
    // shorter images leave transparent rows below them.
    QImage out(width, height, images.begin()->format());
    const double scale = images.begin()->devicePixelRatio();
    out.setDevicePixelRatio(scale);
    out.fill(Qt::transparent);
    QPainter p(&out);
    // Source mode copies each image's pixels, transparency included, instead of blending them.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    double x = 0;
    for (const QImage& image : images) {
        p.drawImage(QPointF(x, 0), image);
        // Because of the ratio the painter works in logical units, so x advances by the device
        // width divided by the scale.
        x += image.width() / scale;
    }
    return out;
}

void DrawEyedropper(QPainter& p, QPointF tip, double length, QColor outline, QColor body,
                    QColor fill, QColor paint)
{
    // Drawn along the x axis from the tip, then turned 45 degrees up-right.
    const double s = length / 28.0;
    p.save();
    p.translate(tip);
    p.rotate(-45);
    p.scale(s, s);
    // Dividing by s keeps the outline 1.2 pixels wide at any length.
    QPen pen(outline, 1.2 / s);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    // Glass tube with its point.
    QPainterPath tube;
    tube.moveTo(0, 0);
    tube.lineTo(4, -1.6);
    tube.lineTo(15, -1.6);
    tube.lineTo(15, 1.6);
    tube.lineTo(4, 1.6);
    tube.closeSubpath();
    p.setBrush(fill);
    p.drawPath(tube);
    QPainterPath liquid;
    liquid.moveTo(0.8, 0);
    liquid.lineTo(4.2, -1.0);
    liquid.lineTo(9.5, -1.0);
    liquid.lineTo(9.5, 1.0);
    liquid.lineTo(4.2, 1.0);
    liquid.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(paint);
    p.drawPath(liquid);
    // Collar and squeeze bulb.
    p.setPen(pen);
    p.setBrush(body);
    p.drawRoundedRect(QRectF(14.5, -3.2, 3.5, 6.4), 0.8, 0.8);
    p.drawRoundedRect(QRectF(18, -2.6, 10, 5.2), 2.6, 2.6);
    p.restore();
}

void DrawDrop(QPainter& p, QPointF center, double radius, QColor fill, QColor outline)
{
    QPainterPath drop;
    drop.moveTo(center.x(), center.y() - radius * 1.9);
    drop.cubicTo(center.x() + radius * 0.35, center.y() - radius * 1.2, center.x() + radius,
                 center.y() - radius * 0.55, center.x() + radius, center.y());
    // The negative sweep runs from the right side through the bottom to the left, giving the round
    // base below the two curves that meet at the point 1.9 radii above centre.
    drop.arcTo(QRectF(center.x() - radius, center.y() - radius, radius * 2, radius * 2), 0, -180);
    drop.cubicTo(center.x() - radius, center.y() - radius * 0.55, center.x() - radius * 0.35,
                 center.y() - radius * 1.2, center.x(), center.y() - radius * 1.9);
    p.setPen(outline.isValid() ? QPen(outline, 1.0) : QPen(Qt::NoPen));
    p.setBrush(fill);
    p.drawPath(drop);
}

ButtonLook LookOf(ButtonState state)
{
    switch (state) {
    case ButtonState::Hover: return {kBlueLight, kBlue, kInk, 0};
    case ButtonState::Pressed: return {kBlue, kBlueDark, kPaper, 1};
    case ButtonState::Normal: break;
    }
    // Normal, and any value the switch does not list, get the paper-and-steel look.
    return {kPaper, kSteel, kInk, 0};
}

}  // namespace art
