#include "capture/core/PngFilter.h"

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

// Written as plain loops over bytes without early exits, so that the
// compiler turns them into vector code: choosing a filter reads every row
// five ways and is the larger part of the writer's own work.

inline unsigned Magnitude(std::uint8_t v) { return v < 128 ? v : 256u - v; }

inline std::uint8_t PaethPredictor(int a, int b, int c)
{
    const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    return std::uint8_t(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

using Sums = std::array<std::uint64_t, 5>;

// Left of the first pixel, a and c are zero: Sub is the byte itself,
// Average halves the byte above, and Paeth predicts the byte above.
void SumFirstPixel(const std::uint8_t* row, const std::uint8_t* previous, std::size_t count, Sums& sums)
{
    for (std::size_t i = 0; i < count; ++i) {
        sums[0] += Magnitude(row[i]);
        sums[1] += Magnitude(row[i]);
        sums[2] += Magnitude(std::uint8_t(row[i] - previous[i]));
        sums[3] += Magnitude(std::uint8_t(row[i] - (previous[i] >> 1)));
        sums[4] += Magnitude(std::uint8_t(row[i] - previous[i]));
    }
}

// Blocks short enough that 32-bit sums cannot overflow (128 per byte at most).
constexpr std::size_t kSumBlock = std::size_t(1) << 16;

void SumRest(const std::uint8_t* row, const std::uint8_t* previous, std::size_t begin, std::size_t end,
             unsigned bpp, Sums& sums)
{
    for (std::size_t block = begin; block < end; block += kSumBlock) {
        const std::size_t stop = std::min(end, block + kSumBlock);
        std::uint32_t none = 0, sub = 0, up = 0, average = 0, paeth = 0;
        for (std::size_t i = block; i < stop; ++i) {
            const int x = row[i], a = row[i - bpp], b = previous[i], c = previous[i - bpp];
            none += Magnitude(std::uint8_t(x));
            sub += Magnitude(std::uint8_t(x - a));
            up += Magnitude(std::uint8_t(x - b));
            average += Magnitude(std::uint8_t(x - ((a + b) >> 1)));
            paeth += Magnitude(std::uint8_t(x - PaethPredictor(a, b, c)));
        }
        sums[0] += none;
        sums[1] += sub;
        sums[2] += up;
        sums[3] += average;
        sums[4] += paeth;
    }
}

}  // namespace

void FilterRow(PngFilterType type, const std::uint8_t* row, const std::uint8_t* previous, std::size_t length,
               unsigned bytesPerPixel, std::uint8_t* out)
{
    *out++ = std::uint8_t(type);
    const std::size_t head = std::min<std::size_t>(bytesPerPixel, length);
    switch (type) {
    case PngFilterType::None:
        std::copy(row, row + length, out);
        break;
    case PngFilterType::Sub:
        std::copy(row, row + head, out);
        for (std::size_t i = head; i < length; ++i)
            out[i] = std::uint8_t(row[i] - row[i - bytesPerPixel]);
        break;
    case PngFilterType::Up:
        for (std::size_t i = 0; i < length; ++i)
            out[i] = std::uint8_t(row[i] - previous[i]);
        break;
    case PngFilterType::Average:
        for (std::size_t i = 0; i < head; ++i)
            out[i] = std::uint8_t(row[i] - (previous[i] >> 1));
        for (std::size_t i = head; i < length; ++i)
            out[i] = std::uint8_t(row[i] - ((row[i - bytesPerPixel] + previous[i]) >> 1));
        break;
    case PngFilterType::Paeth:
        for (std::size_t i = 0; i < head; ++i)
            out[i] = std::uint8_t(row[i] - previous[i]);
        for (std::size_t i = head; i < length; ++i)
            out[i] = std::uint8_t(row[i] - PaethPredictor(row[i - bytesPerPixel], previous[i],
                                                          previous[i - bytesPerPixel]));
        break;
    }
}

std::uint64_t FilterRowAdaptive(const std::uint8_t* row, const std::uint8_t* previous, std::size_t length,
                                unsigned bytesPerPixel, std::uint8_t* out)
{
    Sums sums{};
    const std::size_t head = std::min<std::size_t>(bytesPerPixel, length);
    SumFirstPixel(row, previous, head, sums);
    SumRest(row, previous, head, length, bytesPerPixel, sums);
    // Ties go to the earlier filter, the simpler one to undo.
    const auto best = std::min_element(sums.begin(), sums.end());
    FilterRow(PngFilterType(best - sums.begin()), row, previous, length, bytesPerPixel, out);
    return *best;
}
