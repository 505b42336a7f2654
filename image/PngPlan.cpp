#include "image/PngPlan.h"

#include "image/PngFilter.h"

#include <algorithm>

#include <libdeflate.h>

namespace {

// Full-colour and grey rows are searched for matches by libdeflate: on
// screens, text and gradients it codes smaller than zlib at level 7
// (ImageMagick's) in under half the time (a 1080p desktop's filtered rows:
// 880 KB in 92 ms, zlib level 7 with its search cut to 64 links 893 KB in
// 194 ms, zlib's own level 7 longer still). Level 7 would be 3 % smaller
// again for twice the time.
constexpr int kMatchLevel = 6;
// Palette indexes and packed samples are a third of full colour's bytes or
// less and mostly long repeats, which libdeflate's quicker levels code
// poorly (an angled gradient's palette rows: 80 KB at level 6, where zlib's
// level 7 makes 46 KB, as ImageMagick does); there zlib searches.
constexpr int kPackedLevel = 7;
// The trials search for matches at a quicker level: on an eighth of a
// stretch's rows level 6 overrates matches against runs alone on
// photographs and soft wallpapers, where level 3 chooses runs, which code
// them smaller as well as quicker (a 4K photograph: 0.15 % smaller in 270
// ms instead of 606; a 4K desktop over a photograph 0.9 % in 162 instead of
// 280), for at most 0.4 % more on screens and gradients.
constexpr int kTrialLevel = 3;
// A capture's PNG (PngEffort::Quick): libdeflate's quickest search, with no
// trials: a 1080p desktop in 22 ms for 979 KB, under the screenshot tools'
// files (1069 KB) and quicker than zlib's quickest (level 1).
constexpr int kQuickLevel = 1;
// Rows are coded a stretch at a time (stretches counted from the top row,
// whatever the bands), and each stretch is coded the way a trial on a
// sample of its rows found smallest:
// - filtered as libpng chooses per row, and searched for matches (screens,
//   text, gradients);
// - the same filtered rows coded for runs and byte frequencies alone
//   (zlib's Z_RLE: photographs and soft wallpapers, where a match search
//   costs several times the time and finds only short matches that cost
//   more than the bytes; taken only when clearly smaller, as it is
//   hopeless on text);
// - unfiltered, searched for matches: flat screens, text on a flat ground,
//   and gradients whose rows repeat a pattern that the filters' residuals
//   break up (parts of a radial gradient).
// How many zero residuals a stretch has tells none of this: a photograph's
// sky and a text page both have 90 %.
constexpr std::size_t kStretchBytes = std::size_t(256) << 10;
// The sample: every eighth row of the stretch, an eighth of its bytes.
constexpr int kSampleEvery = 8;
// Where run-length coding leaves this share of the sample's bytes or more,
// the stretch is grain, coded so without further trials.
constexpr double kGrainShare = 0.45;
// Where run-length coding saves less than a 256th of the sample's bytes,
// the stretch is stored (a coded noise stretch is a few bytes larger than
// the bytes themselves, or that much smaller).
constexpr std::size_t kStoredSlack = 256;

}  // namespace

void MatcherFree::operator()(libdeflate_compressor* matcher) const
{
    libdeflate_free_compressor(matcher);
}

bool PngMatchesInZlib(const PngRows& rows)
{
    return rows.effort != PngEffort::Quick && !rows.Filtered();
}

Matcher NewPngMatcher(const PngRows& rows)
{
    return Matcher(
        libdeflate_alloc_compressor(rows.effort == PngEffort::Quick ? kQuickLevel : kMatchLevel));
}

bool InitPngZlib(z_stream& z, StretchCoder coder)
{
    const int level = coder == StretchCoder::Matches ? kPackedLevel
                      : coder == StretchCoder::Runs  ? 6
                                                     : 0;
    const int strategy = coder == StretchCoder::Runs ? Z_RLE : Z_DEFAULT_STRATEGY;
    return deflateInit2(&z, level, Z_DEFLATED, -15, 8, strategy) == Z_OK;
}

std::size_t ZlibPieceUnit(StretchCoder coder)
{
    // Stored blocks hold 65535 bytes; the window moves by 32 KiB when the
    // search nears the end of its 64 KiB, which with a piece ending just
    // short of it would come a few bytes early.
    return coder == StretchCoder::Stored ? 65535 : 32768;
}

int PngStretchRows(const PngRows& rows)
{
    return int(std::max<std::size_t>(1, kStretchBytes / (rows.RowBytes() + 1)));
}

void FilterPngRow(const PngRows& rows, bool unfiltered, const std::uint8_t* row,
                  const std::uint8_t* above, std::uint8_t* out)
{
    const std::size_t length = rows.RowBytes();
    if (rows.Filtered() && !unfiltered)
        FilterRowAdaptive(row, above, length, rows.BytesPerPixel(), out);
    else
        FilterRow(PngFilterType::None, row, above, length, 1, out);
}

StretchPlanner::StretchPlanner(const PngRows& rows)
    : m_rows(rows),
      m_source(rows, 0),
      m_stretchRows(PngStretchRows(rows)),
      m_matcher(PngMatchesInZlib(rows) ? nullptr : NewPngMatcher(rows)),
      m_trialMatcher(m_matcher && rows.effort != PngEffort::Quick
                         ? libdeflate_alloc_compressor(kTrialLevel)
                         : nullptr),
      m_ok(PngMatchesInZlib(rows) ||
           (m_matcher && (m_trialMatcher || rows.effort == PngEffort::Quick)))
{}

StretchPlanner::~StretchPlanner()
{
    for (std::size_t i = 0; i < m_zlib.size(); ++i)
        if (m_zlibOpen[i])
            deflateEnd(&m_zlib[i]);
}

z_stream* StretchPlanner::Zlib(StretchCoder coder)
{
    const auto i = std::size_t(coder);
    if (!m_zlibOpen[i])
        m_zlibOpen[i] = InitPngZlib(m_zlib[i], coder);
    return m_zlibOpen[i] ? &m_zlib[i] : nullptr;
}

StretchPlan StretchPlanner::Plan(int stretch)
{
    if (m_rows.effort == PngEffort::Quick)
        return {};
    const auto index = std::size_t(stretch);
    if (index >= m_plans.size()) {
        m_plans.resize(index + 1);
        m_planned.resize(index + 1);
    }
    if (!m_planned[index]) {
        m_plans[index] = MakePlan(stretch);
        m_planned[index] = true;
    }
    return m_plans[index];
}

std::size_t StretchPlanner::TrialZlib(StretchCoder coder, const std::vector<std::uint8_t>& sample)
{
    z_stream* z = Zlib(coder);
    if (!z || deflateReset(z) != Z_OK)
        return std::size_t(-1);
    m_out.resize(deflateBound(z, uLong(sample.size())));
    z->next_in = sample.data();
    z->avail_in = uInt(sample.size());
    z->next_out = m_out.data();
    z->avail_out = uInt(m_out.size());
    return deflate(z, Z_FINISH) == Z_STREAM_END ? std::size_t(z->total_out) : std::size_t(-1);
}

std::size_t StretchPlanner::TrialMatches(const std::vector<std::uint8_t>& sample)
{
    if (!m_matcher)
        return TrialZlib(StretchCoder::Matches, sample);
    m_out.resize(libdeflate_deflate_compress_bound(m_trialMatcher.get(), sample.size()));
    const std::size_t size = libdeflate_deflate_compress(m_trialMatcher.get(), sample.data(),
                                                         sample.size(), m_out.data(), m_out.size());
    return size == 0 ? std::size_t(-1) : size;
}

StretchPlan StretchPlanner::MakePlan(int stretch)
{
    const int first = stretch * m_stretchRows;
    const int end = std::min(m_rows.image.Height(), first + m_stretchRows);
    const std::size_t length = m_rows.RowBytes(), stride = length + 1;
    m_row.resize(stride);
    m_filtered.clear();
    m_plain.clear();
    for (int y = first + std::min(kSampleEvery / 2, end - first - 1); y < end; y += kSampleEvery) {
        const std::uint8_t* above = m_source.Row(y - 1);
        const std::uint8_t* row = m_source.Row(y);
        FilterPngRow(m_rows, false, row, above, m_row.data());
        m_filtered.insert(m_filtered.end(), m_row.begin(), m_row.end());
        if (m_rows.Filtered()) {
            m_plain.push_back(0);
            m_plain.insert(m_plain.end(), row, row + length);
        }
    }
    // Run lengths first: where they leave nearly half the bytes (grain,
    // noise) matches gain nothing worth the search, and the trials with
    // matches, several times the cost, are not made.
    StretchPlan plan;
    const std::size_t runs = TrialZlib(StretchCoder::Runs, m_filtered);
    // Noise: not even byte frequencies make it smaller, so it is stored as
    // it is, unfiltered (a filter would gain nothing either).
    if (runs + runs / kStoredSlack >= m_filtered.size()) {
        plan.coder = StretchCoder::Stored;
        plan.unfiltered = true;
        return plan;
    }
    if (runs >= m_filtered.size() * kGrainShare) {
        plan.coder = StretchCoder::Runs;
        return plan;
    }
    // Palette indexes and packed samples: zlib's search at level 7 finds the
    // runs too (as matches a byte back), so only grain codes better for
    // runs alone, and there is no other filter to try.
    if (!m_rows.Filtered())
        return plan;
    const std::size_t matches = TrialMatches(m_filtered);
    // Taken only when clearly smaller: matches are the safer side.
    if (runs + runs / 32 < matches) {
        plan.coder = StretchCoder::Runs;
        return plan;
    }
    const std::size_t plain = m_plain.empty() ? std::size_t(-1) : TrialMatches(m_plain);
    plan.unfiltered = plain < matches;
    return plan;
}
