#include "image/PngPlan.h"

#include "image/PngFilter.h"

#include <algorithm>

namespace {

// One above zlib's default, as ImageMagick writes PNG by default: on screen
// pictures it is often a tenth smaller for a fifth more time.
constexpr int kLevel = 7;
// ...but with the search for a match cut short: on a desktop with a soft
// wallpaper (small residuals everywhere, so long hash chains that end in
// short matches) level 7 follows 256 links a byte and spends 0.5 s of CPU
// at 1080p; 64 links, lazy matching up to 32 and any match up to 258
// accepted is 2.5 times quicker for 4 % more bytes, and as small as level
// 7 on text and windows.
constexpr int kGoodLength = 8, kMaxLazy = 32, kNiceLength = 258, kMaxChain = 64;
// Palette indexes and packed samples are a third of full colour's bytes or
// less and mostly long repeats: there the match search is cheap and cut
// short loses much (an angled gradient's palette rows: 62 KB instead of 46
// KB at 2560x1440), so level 7 searches as zlib has it, as ImageMagick does.
// Level 9 would be 33 KB there, but six times the time on a text page.
constexpr int kPackedLevel = 7;
// Rows are coded a stretch at a time (stretches counted from the top row,
// whatever the bands), and each stretch is coded the way a trial on a
// sample of its rows found smallest:
// - filtered as libpng chooses per row, and searched for matches (screens,
//   text, gradients);
// - the same filtered rows coded for runs and byte frequencies alone
//   (zlib's Z_RLE: photographs and soft wallpapers, where the match search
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
// A capture's PNG (PngEffort::Quick): zlib's quick matcher, as screenshot
// tools use: a 1080p desktop in a quarter of the time of level 7 with
// the search cut short, for a fifth more bytes (still less than theirs).
constexpr int kQuickLevel = 2;

}  // namespace

int PngLevel(const PngRows& rows)
{
    return rows.effort == PngEffort::Quick ? kQuickLevel : rows.Filtered() ? kLevel : kPackedLevel;
}

bool InitPngDeflate(z_stream& z, const PngRows& rows)
{
    if (deflateInit2(&z, PngLevel(rows), Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    // deflateParams keeps this while the level stays the same.
    const bool cutShort = PngLevel(rows) == kLevel && rows.Filtered();
    if (cutShort && deflateTune(&z, kGoodLength, kMaxLazy, kNiceLength, kMaxChain) != Z_OK) {
        deflateEnd(&z);
        return false;
    }
    return true;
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

std::size_t StretchPlanner::Trial(const std::vector<std::uint8_t>& sample, int strategy)
{
    deflateReset(&m_z);
    // Nothing is held after a reset, so nothing is coded under the old strategy.
    if (deflateParams(&m_z, PngLevel(m_rows), strategy) != Z_OK)
        return std::size_t(-1);
    m_out.resize(deflateBound(&m_z, uLong(sample.size())));
    m_z.next_in = sample.data();
    m_z.avail_in = uInt(sample.size());
    m_z.next_out = m_out.data();
    m_z.avail_out = uInt(m_out.size());
    return deflate(&m_z, Z_FINISH) == Z_STREAM_END ? std::size_t(m_z.total_out) : std::size_t(-1);
}

StretchPlan StretchPlanner::MakePlan(int stretch)
{
    const int first = stretch * m_stretchRows;
    const int end = std::min(m_rows.image.Height(), first + m_stretchRows);
    const std::size_t length = m_rows.RowBytes(), stride = length + 1;
    std::vector<std::uint8_t> above(length, 0), row(length), out(stride);
    m_filtered.clear();
    m_plain.clear();
    // A capture's PNG only has to stay under the screenshot tools' size:
    // half the sample, and no trial of unfiltered rows.
    const bool quick = m_rows.effort == PngEffort::Quick;
    const int every = quick ? 2 * kSampleEvery : kSampleEvery;
    for (int y = first + std::min(every / 2, end - first - 1); y < end; y += every) {
        std::fill(above.begin(), above.end(), std::uint8_t(0));
        if (y > 0)
            m_rows.Pack(y - 1, above.data());
        m_rows.Pack(y, row.data());
        FilterPngRow(m_rows, false, row.data(), above.data(), out.data());
        m_filtered.insert(m_filtered.end(), out.begin(), out.end());
        if (m_rows.Filtered() && !quick) {
            m_plain.push_back(0);
            m_plain.insert(m_plain.end(), row.begin(), row.end());
        }
    }
    // Run lengths first: where they leave nearly half the bytes (grain,
    // noise) matches gain nothing worth the search, and the trials with
    // matches, several times the cost, are not made.
    StretchPlan plan;
    const std::size_t runs = Trial(m_filtered, Z_RLE);
    if (runs >= m_filtered.size() * kGrainShare) {
        plan.strategy = Z_RLE;
        return plan;
    }
    const std::size_t matches = Trial(m_filtered, Z_DEFAULT_STRATEGY);
    // Taken only when clearly smaller: matches are the safer side.
    if (runs + runs / 32 < matches) {
        plan.strategy = Z_RLE;
        return plan;
    }
    const std::size_t plain =
        m_plain.empty() ? std::size_t(-1) : Trial(m_plain, Z_DEFAULT_STRATEGY);
    plan.unfiltered = plain < matches;
    return plan;
}
