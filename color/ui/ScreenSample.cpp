/*
 * Reads a pick's colour and the magnifier's pixels in one screen grab that covers both the view
 * and the sample square. The grab is wrapped as a PixelBlock for SampleColor, and the view is cut
 * back out of it.
 */
#include "color/ui/ScreenSample.h"

#include "color/core/SampleArea.h"
#include "platform/ScreenAccess.h"

#include <vector>

namespace {

std::vector<PixelRect> MonitorRects()
{
    std::vector<PixelRect> rects;
    const ScreenLayout layout = CurrentScreenLayout();
    for (const MonitorInfo& monitor : layout.Monitors())
        rects.push_back({monitor.device.x(), monitor.device.y(), monitor.device.width(),
                         monitor.device.height()});
    return rects;
}

}  // namespace

ScreenSample ReadScreenSample(QPoint point, int size, const QRect& view)
{
    const PixelRect square = SampleSquare(point.x(), point.y(), size);
    // One grab covers both rectangles; it is larger than the view only where the square sticks out
    // of it.
    const QRect read = view | QRect(square.x, square.y, square.width, square.height);
    QImage pixels = Screen().Grab(read);
    // Each pixel must be one 32-bit word, which is how PixelBlock reads the bits.
    if (pixels.format() != QImage::Format_RGB32 && pixels.format() != QImage::Format_ARGB32)
        pixels = pixels.convertToFormat(QImage::Format_RGB32);
    const PixelBlock block{reinterpret_cast<const std::uint32_t*>(pixels.constBits()),
                           read.x(),
                           read.y(),
                           pixels.width(),
                           pixels.height(),
                           static_cast<int>(pixels.bytesPerLine() / 4)};
    ScreenSample sample;
    // Only a mean needs to know which pixels a monitor shows.
    sample.color = size <= 1 ? SampleColor(block, point.x(), point.y(), 1, {})
                             : SampleColor(block, point.x(), point.y(), size, MonitorRects());
    // The copy happens only when the grab grew past the view; translating by the grab's corner
    // gives the view's place inside it.
    sample.view = read == view ? pixels : pixels.copy(view.translated(-read.topLeft()));
    return sample;
}

Color ReadSampleColor(QPoint point, int size)
{
    // A 1 x 1 view at the point makes the grab just the sample square.
    return ReadScreenSample(point, size, QRect(point, QSize(1, 1))).color;
}
