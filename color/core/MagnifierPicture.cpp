#include "color/core/MagnifierPicture.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<MarkerKind, kMaxZoom> kZoomMarkers = {
    MarkerKind::Cross, MarkerKind::Cross, MarkerKind::Cross, MarkerKind::Box,   MarkerKind::Cross,
    MarkerKind::Box,   MarkerKind::Box,   MarkerKind::Cross, MarkerKind::Box,   MarkerKind::Cross,
    MarkerKind::Box,   MarkerKind::Box,   MarkerKind::Cross, MarkerKind::Cross,
};

constexpr QRgb kMarkerColor = 0xFF000000u;

void DrawMarker(QImage& picture, int factor, MarkerKind marker)
{
    const int cx = kMagnifierCentre.x();
    const int cy = kMagnifierCentre.y();
    auto put = [&picture](int x, int y) {
        if (picture.rect().contains(x, y))
            picture.setPixel(x, y, kMarkerColor);
    };
    if (marker == MarkerKind::Cross) {
        // Lines stop one pixel short of their end points.
        for (int d = -8; d < 8; ++d) {
            put(cx + d, cy);
            put(cx, cy + d);
        }
        return;
    }
    // Hollow box from (cx-1, cy-1) up to, not including, (cx+z+2, cy+z+2).
    const int left = cx - 1, top = cy - 1, right = cx + factor + 1, bottom = cy + factor + 1;
    for (int x = left; x <= right; ++x) {
        put(x, top);
        put(x, bottom);
    }
    for (int y = top; y <= bottom; ++y) {
        put(left, y);
        put(right, y);
    }
}

// The first column of the magnified picture showing source column `s` of
// `sw`: the inverse of the stretch's x * sw / w.
// `s` lies before the source's first column where the square reaches past
// the view (rounded up towards the right whatever the sign).
int FirstColumnOf(int s, int sw, int w)
{
    const int n = s * w;
    return n >= 0 ? (n + sw - 1) / sw : -(-n / sw);
}

void DrawFrame(QImage& picture, const QRect& frame, QRgb color)
{
    auto put = [&picture, color](int x, int y) {
        if (picture.rect().contains(x, y))
            picture.setPixel(x, y, color);
    };
    for (int x = frame.left(); x <= frame.right(); ++x) {
        put(x, frame.top());
        put(x, frame.bottom());
    }
    for (int y = frame.top(); y <= frame.bottom(); ++y) {
        put(frame.left(), y);
        put(frame.right(), y);
    }
}

}  // namespace

QRect SampleFrameRect(int factor, int sampleSize)
{
    if (sampleSize <= 1)
        return {};
    factor = std::clamp(factor, kMinZoom, kMaxZoom);
    const int half = sampleSize / 2;
    const int sw = kMagnifiedSize.width() / factor, sh = kMagnifiedSize.height() / factor;
    const int cx = kMagnifierCentre.x() / factor, cy = kMagnifierCentre.y() / factor;
    const int w = kMagnifiedSize.width(), h = kMagnifiedSize.height();
    return QRect(QPoint(FirstColumnOf(cx - half, sw, w) - 1, FirstColumnOf(cy - half, sh, h) - 1),
                 QPoint(FirstColumnOf(cx + half + 1, sw, w), FirstColumnOf(cy + half + 1, sh, h)));
}

MarkerKind MarkerForFactor(int factor)
{
    return kZoomMarkers[static_cast<std::size_t>(std::clamp(factor, kMinZoom, kMaxZoom) - 1)];
}

int StepZoomFactor(int factor, int delta) { return std::clamp(factor + delta, kMinZoom, kMaxZoom); }

QRect MagnifierSourceRect(QPoint pickPoint, int factor)
{
    return {pickPoint.x() - kMagnifierCentre.x() / factor,
            pickPoint.y() - kMagnifierCentre.y() / factor, kMagnifiedSize.width() / factor,
            kMagnifiedSize.height() / factor};
}

QImage DrawMagnifiedPicture(const QImage& source, int factor, MarkerKind marker, int sampleSize)
{
    const int w = kMagnifiedSize.width();
    const int h = kMagnifiedSize.height();
    QImage picture(kMagnifiedSize, QImage::Format_RGB32);
    picture.fill(kMarkerColor);
    const QImage src = source.convertToFormat(QImage::Format_RGB32);
    const int sw = src.width();
    const int sh = src.height();
    if (sw > 0 && sh > 0) {
        // Nearest neighbour with the source index x * sw / w, so a factor that
        // does not divide 75 spreads the remainder evenly and pixels stay square
        // where it does.
        for (int y = 0; y < h; ++y) {
            const auto* in = reinterpret_cast<const QRgb*>(src.constScanLine(y * sh / h));
            auto* out = reinterpret_cast<QRgb*>(picture.scanLine(y));
            for (int x = 0; x < w; ++x)
                out[x] = in[x * sw / w];
        }
    }
    DrawMarker(picture, factor, marker);
    if (const QRect frame = SampleFrameRect(factor, sampleSize); !frame.isNull()) {
        DrawFrame(picture, frame, kMarkerColor);
        DrawFrame(picture, frame.adjusted(-1, -1, 1, 1), 0xFFFFFFFFu);
    }
    return picture;
}
