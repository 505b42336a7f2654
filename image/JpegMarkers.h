#pragma once
// The marker segments at the head of a JPEG that libjpeg wrote, walked
// segment by segment (never searched for bytes that could be anywhere).
#include <cstddef>
#include <cstdint>
#include <span>

// Where the entropy-coded data begins: just past the first SOS segment.
// 0 when the bytes do not begin with SOI and whole segments up to one.
std::size_t JpegScanDataStart(std::span<const std::uint8_t> bytes);

// Puts `height` into the baseline frame header (SOF0) that comes before the
// first scan; false when there is none.
bool SetJpegFrameHeight(std::span<std::uint8_t> bytes, int height);

// The marker that ends restart interval `index` (counted from 0): RST0 to
// RST7 in turn.
inline std::uint8_t JpegRestartMarker(std::size_t index) { return std::uint8_t(0xD0 + index % 8); }
