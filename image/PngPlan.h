#pragma once
// How each stretch of a PNG's rows is coded (see PngPlan.cpp): for each
// stretch the filters and the coder a trial on a sample of its rows finds
// smallest, and the levels the coders work at for the picture's effort.
#include "image/PngBands.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#ifndef ZLIB_CONST
#define ZLIB_CONST  // next_in is read only
#endif
#include <zlib.h>

struct libdeflate_compressor;

// The ways a stretch is coded: searched for matches, or for runs alone
// (zlib's Z_RLE), or stored as it is (noise, which no coding makes smaller).
enum class StretchCoder : std::uint8_t { Matches, Runs, Stored };

struct StretchPlan {
    bool unfiltered = false;
    StretchCoder coder = StretchCoder::Matches;
};

struct MatcherFree {
    void operator()(libdeflate_compressor* matcher) const;
};
using Matcher = std::unique_ptr<libdeflate_compressor, MatcherFree>;

// Whether matches are searched by zlib (palette indexes and packed samples
// of a save) rather than by libdeflate, a whole run of stretches at once.
bool PngMatchesInZlib(const PngRows& rows);
// A libdeflate coder at the level `rows` are searched for matches at (null
// when out of memory).
Matcher NewPngMatcher(const PngRows& rows);
// A raw deflate stream coding as `coder` does with zlib.
bool InitPngZlib(z_stream& z, StretchCoder coder);
// zlib codes a stream given to it in pieces, each but the last a multiple
// of this many bytes, exactly as when it is given all at once (with other
// pieces its stored blocks and window moves fall elsewhere).
std::size_t ZlibPieceUnit(StretchCoder coder);
// Filters packed row `row` into `out` (type byte first) as libpng chooses,
// or unfiltered; `above` is the row above, packed.
void FilterPngRow(const PngRows& rows, bool unfiltered, const std::uint8_t* row,
                  const std::uint8_t* above, std::uint8_t* out);

// Chooses how each stretch is coded, from trials on its sample, once.
class StretchPlanner {
public:
    explicit StretchPlanner(const PngRows& rows);
    ~StretchPlanner();
    StretchPlanner(const StretchPlanner&) = delete;
    StretchPlanner& operator=(const StretchPlanner&) = delete;

    bool Ok() const { return m_ok; }
    int Rows() const { return m_stretchRows; }
    StretchPlan Plan(int stretch);
    // The coders the trials use, lent for coding between plans: zlib's
    // stream for `coder` (made on first use; null without memory), and
    // libdeflate's (null when matches go through zlib).
    z_stream* Zlib(StretchCoder coder);
    libdeflate_compressor* Libdeflate() const { return m_matcher.get(); }

private:
    StretchPlan MakePlan(int stretch);
    std::size_t TrialZlib(StretchCoder coder, const std::vector<std::uint8_t>& sample);
    std::size_t TrialMatches(const std::vector<std::uint8_t>& sample);

    const PngRows& m_rows;
    PngRowSource m_source;
    const int m_stretchRows;
    Matcher m_matcher, m_trialMatcher;
    bool m_ok;
    std::array<z_stream, 3> m_zlib{};  // for each StretchCoder, in its order
    std::array<bool, 3> m_zlibOpen{};
    std::vector<StretchPlan> m_plans;
    std::vector<bool> m_planned;
    std::vector<std::uint8_t> m_filtered, m_plain, m_out, m_row;
};
