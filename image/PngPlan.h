#pragma once
// How each stretch of a PNG's rows is coded (see PngPlan.cpp): the zlib
// level for the picture and its effort, and for each stretch the filters
// and the strategy a trial on a sample of its rows finds smallest.
#include "image/PngBands.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#ifndef ZLIB_CONST
#define ZLIB_CONST  // next_in is read only
#endif
#include <zlib.h>

struct StretchPlan {
    bool unfiltered = false;
    int strategy = Z_DEFAULT_STRATEGY;
};

// The zlib level `rows` are coded at.
int PngLevel(const PngRows& rows);
// A raw deflate stream at that level, matches searched as that level wants.
bool InitPngDeflate(z_stream& z, const PngRows& rows);
// Filters packed row `row` into `out` (type byte first) as libpng chooses,
// or unfiltered; `above` is the row above, packed.
void FilterPngRow(const PngRows& rows, bool unfiltered, const std::uint8_t* row,
                  const std::uint8_t* above, std::uint8_t* out);

// Chooses how each stretch is coded, from trials on its sample; the same
// stretch gets the same plan in every band (a band's dictionary must be
// what the band above wrote).
class StretchPlanner {
public:
    explicit StretchPlanner(const PngRows& rows)
        : m_rows(rows), m_stretchRows(PngStretchRows(rows)), m_ok(InitPngDeflate(m_z, rows))
    {}
    ~StretchPlanner()
    {
        if (m_ok)
            deflateEnd(&m_z);
    }
    StretchPlanner(const StretchPlanner&) = delete;
    StretchPlanner& operator=(const StretchPlanner&) = delete;

    bool Ok() const { return m_ok; }
    int Rows() const { return m_stretchRows; }
    StretchPlan Plan(int stretch)
    {
        if (stretch != m_planned) {
            m_plan = MakePlan(stretch);
            m_planned = stretch;
        }
        return m_plan;
    }

private:
    StretchPlan MakePlan(int stretch);
    std::size_t Trial(const std::vector<std::uint8_t>& sample, int strategy);

    const PngRows& m_rows;
    const int m_stretchRows;
    z_stream m_z{};
    bool m_ok;
    int m_planned = -1;
    StretchPlan m_plan;
    std::vector<std::uint8_t> m_filtered, m_plain, m_out;
};
