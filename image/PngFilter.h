#pragma once
// PNG's per-row prediction filters and the usual way of choosing one: the
// filter whose output, read as signed bytes, has the smallest sum of
// magnitudes (what libpng and ImageMagick do by default).
#include <cstddef>
#include <cstdint>

enum class PngFilterType : std::uint8_t { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4 };

// Writes the filter type byte and `length` filtered bytes to `out`.
// `previous` is the row above, already unfiltered (all zero for the first
// row); `bytesPerPixel` is the distance Sub, Average and Paeth look left.
// Returns the filter chosen.
PngFilterType FilterRowAdaptive(const std::uint8_t* row, const std::uint8_t* previous,
                                std::size_t length, unsigned bytesPerPixel, std::uint8_t* out);

// One given filter, as the decoder will undo it.
void FilterRow(PngFilterType type, const std::uint8_t* row, const std::uint8_t* previous,
               std::size_t length, unsigned bytesPerPixel, std::uint8_t* out);
