#include "image/JpegMarkers.h"

namespace {

constexpr std::uint8_t kMarker = 0xFF;
constexpr std::uint8_t kStartOfImage = 0xD8;
constexpr std::uint8_t kBaselineFrame = 0xC0;
constexpr std::uint8_t kStartOfScan = 0xDA;

// Calls `visit(marker, segmentStart)` for each segment after SOI up to and
// including the first SOS (whose end it returns), or 0 when a segment is
// cut off or the bytes are not a JPEG's head. `visit` returning false stops
// the walk there (returning 0).
template <typename Visit>
std::size_t WalkSegments(std::span<const std::uint8_t> bytes, Visit visit)
{
    if (bytes.size() < 2 || bytes[0] != kMarker || bytes[1] != kStartOfImage)
        return 0;
    std::size_t at = 2;
    while (at + 4 <= bytes.size() && bytes[at] == kMarker) {
        const std::uint8_t marker = bytes[at + 1];
        const std::size_t end = at + 2 + (std::size_t(bytes[at + 2]) << 8 | bytes[at + 3]);
        if (end > bytes.size() || end < at + 4 || !visit(marker, at))
            return 0;
        if (marker == kStartOfScan)
            return end;
        at = end;
    }
    return 0;
}

}  // namespace

std::size_t JpegScanDataStart(std::span<const std::uint8_t> bytes)
{
    return WalkSegments(bytes, [](std::uint8_t, std::size_t) { return true; });
}

bool SetJpegFrameHeight(std::span<std::uint8_t> bytes, int height)
{
    bool set = false;
    const std::size_t scan = WalkSegments(bytes, [&](std::uint8_t marker, std::size_t at) {
        // FF C0, length (2), precision (1), height (2), width (2), ...
        if (marker != kBaselineFrame || set || at + 9 > bytes.size())
            return true;
        bytes[at + 5] = std::uint8_t(height >> 8);
        bytes[at + 6] = std::uint8_t(height & 0xFF);
        set = true;
        return true;
    });
    return scan != 0 && set;
}
