#include "image/PngFilter.h"

#include <algorithm>
#include <array>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#include <cpuid.h>
#endif

namespace {

using Sums = std::array<std::uint64_t, 5>;

// The loops below in 32-byte vectors where the processor has them, else in
// the 16-byte ones every x86-64 has: each is written once, inlined into a
// plain function and into one compiled for AVX2, and the processor is asked
// on the first row filtered. (GCC's target_clones asks at load through its
// own copy of the processor probe, a few dozen CPUID instructions, each an
// exit to the hypervisor in a virtual machine: a tenth of a millisecond on
// every start of a save of any format.)
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define HUELET_WIDE_VECTORS 1
#define HUELET_LOOP_BODY inline __attribute__((always_inline))
#else
#define HUELET_WIDE_VECTORS 0
#define HUELET_LOOP_BODY inline
#endif

#if HUELET_WIDE_VECTORS
bool HasWideVectors()
{
    static const bool wide = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        // AVX (and the system saving its registers), then AVX2.
        if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_OSXSAVE) || !(c & bit_AVX))
            return false;
        unsigned low = 0, high = 0;
        __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
        if ((low & 6) != 6)
            return false;
        return __get_cpuid_count(7, 0, &a, &b, &c, &d) && (b & bit_AVX2);
    }();
    return wide;
}

// NAME(PARAMS) calls NAME##Body, compiled for AVX2 where the processor has it.
#define HUELET_DISPATCH(Name, Params, Args)                                     \
    __attribute__((target("avx2"))) void Name##Wide Params { Name##Body Args; } \
    void Name##Narrow Params { Name##Body Args; }                               \
    void Name Params                                                            \
    {                                                                           \
        if (HasWideVectors())                                                   \
            Name##Wide Args;                                                    \
        else                                                                    \
            Name##Narrow Args;                                                  \
    }
#else
#define HUELET_DISPATCH(Name, Params, Args) \
    void Name Params { Name##Body Args; }
#endif

// Choosing a filter reads every row five ways and is the larger part of the
// writer's own work, so it is written as plain loops that stay in bytes,
// which the compiler turns into vector code sixteen or more bytes at a
// time: a residual's magnitude is the smaller of it and its
// negation; Average is taken without a ninth bit; Paeth's three distances
// are compared with the third saturated at 255, which orders them the same.
inline std::uint8_t Small(std::uint8_t r) { return std::min(r, std::uint8_t(-r)); }
inline std::uint8_t Distance(std::uint8_t x, std::uint8_t y)
{
    return std::uint8_t(std::max(x, y) - std::min(x, y));
}

inline std::uint8_t PaethBytes(std::uint8_t a, std::uint8_t b, std::uint8_t c)
{
    const std::uint8_t pa = Distance(b, c), pb = Distance(a, c);
    const std::uint8_t sum = std::uint8_t(pa + pb);
    const std::uint8_t together =
        sum < pa ? std::uint8_t(255) : sum;  // a - c and b - c of one sign
    const std::uint8_t pc = (a >= c) == (b >= c) ? together : Distance(pa, pb);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Left of the first pixel, a and c are zero: Sub is the byte itself,
// Average halves the byte above, and Paeth predicts the byte above.
void SumFirstPixel(const std::uint8_t* row, const std::uint8_t* previous, std::size_t count,
                   Sums& sums)
{
    for (std::size_t i = 0; i < count; ++i) {
        sums[0] += Small(row[i]);
        sums[1] += Small(row[i]);
        sums[2] += Small(std::uint8_t(row[i] - previous[i]));
        sums[3] += Small(std::uint8_t(row[i] - (previous[i] >> 1)));
        sums[4] += Small(std::uint8_t(row[i] - previous[i]));
    }
}

// Short blocks, so that 16-bit sums cannot overflow (128 per byte at most).
constexpr std::size_t kSumBlock = 256;

HUELET_LOOP_BODY void SumRestBody(const std::uint8_t* row, const std::uint8_t* previous,
                                  std::size_t begin, std::size_t end, unsigned bpp, Sums& sums)
{
    for (std::size_t block = begin; block < end; block += kSumBlock) {
        const std::size_t stop = std::min(end, block + kSumBlock);
        std::uint16_t none = 0, sub = 0, up = 0, average = 0, paeth = 0;
        for (std::size_t i = block; i < stop; ++i) {
            const std::uint8_t x = row[i], a = row[i - bpp], b = previous[i], c = previous[i - bpp];
            none = std::uint16_t(none + Small(x));
            sub = std::uint16_t(sub + Small(std::uint8_t(x - a)));
            up = std::uint16_t(up + Small(std::uint8_t(x - b)));
            average = std::uint16_t(average + Small(std::uint8_t(x - ((a & b) + ((a ^ b) >> 1)))));
            paeth = std::uint16_t(paeth + Small(std::uint8_t(x - PaethBytes(a, b, c))));
        }
        sums[0] += none;
        sums[1] += sub;
        sums[2] += up;
        sums[3] += average;
        sums[4] += paeth;
    }
}

HUELET_DISPATCH(SumRest,
                (const std::uint8_t* row, const std::uint8_t* previous, std::size_t begin,
                 std::size_t end, unsigned bpp, Sums& sums),
                (row, previous, begin, end, bpp, sums))

HUELET_LOOP_BODY void FilterRowBody(PngFilterType type, const std::uint8_t* row,
                                    const std::uint8_t* previous, std::size_t length,
                                    unsigned bytesPerPixel, std::uint8_t* out)
{
    *out++ = std::uint8_t(type);
    const std::size_t head = std::min<std::size_t>(bytesPerPixel, length);
    switch (type) {
    case PngFilterType::None: std::copy(row, row + length, out); break;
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
        for (std::size_t i = head; i < length; ++i) {
            const std::uint8_t a = row[i - bytesPerPixel], b = previous[i];
            out[i] = std::uint8_t(row[i] - ((a & b) + ((a ^ b) >> 1)));
        }
        break;
    case PngFilterType::Paeth:
        for (std::size_t i = 0; i < head; ++i)
            out[i] = std::uint8_t(row[i] - previous[i]);
        for (std::size_t i = head; i < length; ++i) {
            const std::uint8_t a = row[i - bytesPerPixel], b = previous[i],
                               c = previous[i - bytesPerPixel];
            out[i] = std::uint8_t(row[i] - PaethBytes(a, b, c));
        }
        break;
    }
}

}  // namespace

HUELET_DISPATCH(FilterRow,
                (PngFilterType type, const std::uint8_t* row, const std::uint8_t* previous,
                 std::size_t length, unsigned bytesPerPixel, std::uint8_t* out),
                (type, row, previous, length, bytesPerPixel, out))

PngFilterType FilterRowAdaptive(const std::uint8_t* row, const std::uint8_t* previous,
                                std::size_t length, unsigned bytesPerPixel, std::uint8_t* out)
{
    // A row that repeats the one above (common on screens) leaves Up all
    // zeros, which nothing beats and only None ties with, when the row is
    // all zeros itself (Paeth's zeros come later): the sums' choice without
    // the sums.
    if (std::memcmp(row, previous, length) == 0) {
        const bool zeros = row[0] == 0 && std::memcmp(row, row + 1, length - 1) == 0;
        const PngFilterType type = zeros ? PngFilterType::None : PngFilterType::Up;
        out[0] = std::uint8_t(type);
        std::memset(out + 1, 0, length);
        return type;
    }
    Sums sums{};
    const std::size_t head = std::min<std::size_t>(bytesPerPixel, length);
    SumFirstPixel(row, previous, head, sums);
    SumRest(row, previous, head, length, bytesPerPixel, sums);
    // Ties go to the earlier filter, the simpler one to undo.
    const auto best = PngFilterType(std::min_element(sums.begin(), sums.end()) - sums.begin());
    FilterRow(best, row, previous, length, bytesPerPixel, out);
    return best;
}
