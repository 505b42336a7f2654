#include "image/JpegStrips.h"

#include "image/JpegErrors.h"
#include "image/JpegMarkers.h"

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Below this many pixels a second thread costs more than it saves.
constexpr std::int64_t kLeastPixelsToSplit = std::int64_t(1) << 18;
// A pair of strips for about every this many pixels, up to this many
// pairs: an even count, so that two cores (or four) run out of strips
// together, and on large pictures several a core, so that one held up by
// other work is made up for by the others taking more strips.
constexpr std::int64_t kPairPixels = std::int64_t(1) << 18;
constexpr std::int64_t kMostStripPairs = 8;
constexpr unsigned kMostRestartInterval = 65535;  // DRI holds 16 bits

// What libjpeg makes of the picture with these options.
struct McuLayout {
    int rowHeight = 0;             // pixel rows in a row of MCUs
    unsigned mcusPerRow = 0;       // MCUs in that row
    bool standardHuffman = false;  // baseline, sequential, the standard Huffman tables
};

std::optional<McuLayout> LayoutOf(const JpegPicture& picture, const SaveOptions& options)
{
    JpegErrorManager errors{};
    jpeg_compress_struct info{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnJpegError;
    errors.base.output_message = OnJpegMessage;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return std::nullopt;
    }
    jpeg_create_compress(&info);
    ConfigureJpeg(info, picture, picture.height, options);
    int h = 1, v = 1;
    for (int i = 0; i < info.num_components; ++i) {
        h = std::max(h, info.comp_info[i].h_samp_factor);
        v = std::max(v, info.comp_info[i].v_samp_factor);
    }
    const unsigned mcuWidth = unsigned(h * DCTSIZE);
    const McuLayout layout{
        v * DCTSIZE, (unsigned(picture.width) + mcuWidth - 1) / mcuWidth,
        !options.progressive && !info.scan_info && !info.optimize_coding && !info.arith_code};
    jpeg_destroy_compress(&info);
    return layout;
}

// A strip's coding: its bytes, and whether it was tried at all.
struct Strip {
    std::unique_ptr<JpegOutput> out;
    JpegRunResult result;
    bool tried = false;
};

// No exception leaves a strip's thread: memory that cannot be had fails
// the strip (libjpeg's own shortage is its error, with its message).
void CodeStrip(const JpegPicture& picture, const JpegStripPlan& plan, const SaveOptions& options,
               OutputFile& file, int index, JpegRowFeed& feed, Strip& strip)
{
    strip.tried = true;
    try {
        strip.out = std::make_unique<JpegOutput>(index == 0 ? &file : nullptr);
        const int first = index * plan.rows;
        JpegRun run{first, picture.height - first, 0, index == 0};
        if (plan.count > 1) {
            run.rows = std::min(run.rows, plan.rows);
            run.restartInterval = plan.restartInterval;
            strip.out->holding = strip.out->dropsEnd = index == 0;
            strip.out->wholeHeight = picture.height;
            // About 2 bits a pixel: a photograph's at high quality.
            strip.out->expected = std::size_t(picture.width) * std::size_t(run.rows) / 4;
        }
        strip.result = RunJpegCompressor(picture, run, options, feed, *strip.out);
    } catch (const std::bad_alloc&) {
        strip.result.coded = false;
        strip.result.message = "out of memory";  // short enough to need no memory
    }
}

// Strip 0 on this thread, then whichever strip is next on any thread, so
// that a thread held up elsewhere is made up for by the others. A thread
// that cannot have its rows' memory leaves its strips to the others; a
// failed strip stops everyone.
std::vector<Strip> CodeStrips(const JpegPicture& picture, const JpegStripPlan& plan,
                              const SaveOptions& options, OutputFile& file)
{
    std::vector<Strip> strips(std::size_t(plan.count));
    std::atomic<int> next{1};
    std::atomic<bool> failed{false};
    const auto work = [&](bool first) {
        std::optional<JpegRowFeed> feed;
        try {
            feed.emplace(picture);
        } catch (const std::bad_alloc&) {
        }
        if (!feed || !feed->Ready()) {
            if (first) {
                strips[0].tried = true;
                strips[0].result.message = "out of memory";
                failed = true;
            }
            return;
        }
        for (int i = first ? 0 : next++; i < plan.count && !failed; i = next++) {
            Strip& strip = strips[std::size_t(i)];
            CodeStrip(picture, plan, options, file, i, *feed, strip);
            if (!strip.result.coded)
                failed = true;
        }
    };
    const unsigned cores = std::max(std::thread::hardware_concurrency(), 1u);
    const unsigned helpers = std::min(unsigned(plan.count), cores) - 1;
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < helpers; ++i) {
        try {
            threads.emplace_back(work, false);
        } catch (const std::system_error&) {
            break;  // the strips are left to the threads there are
        }
    }
    work(true);
    for (std::thread& thread : threads)
        thread.join();
    return strips;
}

// The strips after the first, each after the restart marker that ends the
// one before it, then the end of the image.
bool AppendStrips(OutputFile& file, std::vector<Strip>& strips)
{
    constexpr std::uint8_t kEnd[] = {0xFF, 0xD9};
    for (std::size_t i = 1; i < strips.size(); ++i) {
        const JpegBytes& kept = strips[i].out->kept;
        const std::span<const std::uint8_t> bytes(kept.data(), kept.size());
        const std::size_t start = JpegScanDataStart(bytes);
        if (start == 0 || bytes.size() < start + 2 || bytes[bytes.size() - 2] != kEnd[0] ||
            bytes[bytes.size() - 1] != kEnd[1])
            return false;
        const std::uint8_t restart[] = {0xFF, JpegRestartMarker(i - 1)};
        if (!file.Write(restart, 2) || !file.Write(bytes.data() + start, bytes.size() - start - 2))
            return false;
        strips[i].out.reset();
    }
    return file.Write(kEnd, 2);
}

}  // namespace

JpegStripPlan PlanJpegStrips(const JpegPicture& picture, const SaveOptions& options, int stripRows)
{
    const std::optional<McuLayout> layout = LayoutOf(picture, options);
    if (!layout || !layout->standardHuffman || stripRows == 0)
        return {};
    const int mcuRows = (picture.height + layout->rowHeight - 1) / layout->rowHeight;
    int rowsOfMcus = stripRows / layout->rowHeight;  // a strip's
    if (stripRows == kJpegStripsBySize) {
        const std::int64_t pixels = std::int64_t(picture.width) * picture.height;
        if (pixels < kLeastPixelsToSplit)
            return {};
        const auto wanted =
            2 * int(std::clamp<std::int64_t>(pixels / kPairPixels, 1, kMostStripPairs));
        rowsOfMcus = (mcuRows + wanted - 1) / wanted;
    }
    rowsOfMcus = std::min(rowsOfMcus, int(kMostRestartInterval / layout->mcusPerRow));
    if (rowsOfMcus <= 0 || rowsOfMcus >= mcuRows)
        return {};
    return {rowsOfMcus * layout->rowHeight, (mcuRows + rowsOfMcus - 1) / rowsOfMcus,
            unsigned(rowsOfMcus) * layout->mcusPerRow};
}

WriteResult WriteJpegPicture(const JpegPicture& picture, const JpegStripPlan& plan,
                             const std::string& path, const SaveOptions& options)
{
    const auto fail = [&](const std::string& why) { return WriteResult::CannotWrite(path, why); };
    OutputFile file(path);
    if (!file.Open())
        return fail(file.ErrorString());
    std::vector<Strip> strips = CodeStrips(picture, plan, options, file);
    // An uncommitted OutputFile removes its temporary file when it goes.
    for (const Strip& strip : strips) {
        if (!strip.tried || strip.result.coded)
            continue;
        if (strip.result.cutShort)
            return WriteResult::Failure("the picture is cut short");
        return fail(strip.result.message);
    }
    if (strips[0].out->failed)
        return fail(file.ErrorString());
    if (strips.size() > 1 && !AppendStrips(file, strips))
        return fail(file.Failed() ? file.ErrorString() : "libjpeg wrote a strip without a scan");
    if (!file.Commit())
        return fail(file.ErrorString());
    return WriteResult::Success();
}
