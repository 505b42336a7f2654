#include "image/JpegStrips.h"

#include "base/FreeCores.h"
#include "image/JpegErrors.h"
#include "image/JpegStripWriter.h"

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <cstdint>
#include <memory>
#include <new>
#include <optional>
#include <string>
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

// A strip's coding: whether it was tried at all, and what became of it.
struct Strip {
    JpegRunResult result;
    bool tried = false;
};

// A thread's means to code strips: its rows and its compressor, kept from
// strip to strip.
struct StripCoder {
    JpegRowFeed feed;
    JpegCompressor compressor;

    explicit StripCoder(const JpegPicture& picture) : feed(picture) {}
};

// No exception leaves a strip's thread: memory that cannot be had fails
// the strip (libjpeg's own shortage is its error, with its message). False
// when the strips after it are not wanted.
bool CodeStrip(const JpegPicture& picture, const JpegStripPlan& plan, const SaveOptions& options,
               JpegStripWriter& writer, int index, StripCoder& coder, Strip& strip)
{
    strip.tried = true;
    try {
        std::unique_ptr<JpegBytes> bytes = writer.Take();
        const int first = index * plan.rows;
        const JpegRun run{first, std::min(picture.height - first, plan.rows), plan.restartInterval,
                          index == 0};
        // About 2 bits a pixel: a photograph's at high quality.
        JpegOutput out(*bytes, std::size_t(picture.width) * std::size_t(run.rows) / 4);
        strip.result = coder.compressor.Run(picture, run, options, coder.feed, out);
        return strip.result.coded && writer.Finish(index, std::move(bytes));
    } catch (const std::bad_alloc&) {
        strip.result.coded = false;
        strip.result.message = "out of memory";  // short enough to need no memory
        return false;
    }
}

// Strip 0 on this thread, then whichever strip is next on any thread, so
// that a thread held up elsewhere is made up for by the others. A thread
// that cannot have its rows' memory leaves its strips to the others; a
// failed strip stops everyone.
std::vector<Strip> CodeStrips(const JpegPicture& picture, const JpegStripPlan& plan,
                              const SaveOptions& options, int threads, JpegStripWriter& writer)
{
    std::vector<Strip> strips(std::size_t(plan.count));
    std::atomic<int> next{1};
    std::atomic<bool> failed{false};
    const auto work = [&](bool first) {
        std::unique_ptr<StripCoder> coder;
        try {
            coder = std::make_unique<StripCoder>(picture);
        } catch (const std::bad_alloc&) {
        }
        if (!coder || !coder->feed.Ready()) {
            if (first) {
                strips[0].tried = true;
                strips[0].result.message = "out of memory";
                failed = true;
            }
            return;
        }
        for (int i = first ? 0 : next++; i < plan.count && !failed; i = next++) {
            if (!CodeStrip(picture, plan, options, writer, i, *coder, strips[std::size_t(i)]))
                failed = true;
        }
    };
    std::vector<std::thread> helpers;
    for (int i = 1; i < threads; ++i) {
        try {
            helpers.emplace_back(work, false);
        } catch (const std::system_error&) {
            break;  // the strips are left to the threads there are
        }
    }
    work(true);
    for (std::thread& thread : helpers)
        thread.join();
    return strips;
}

// A picture coded by one compressor goes straight into the file, its
// strips (if any) one restart interval each.
JpegRunResult CodeWhole(const JpegPicture& picture, const JpegStripPlan& plan,
                        const SaveOptions& options, OutputFile& file, bool& writeFailed)
{
    JpegRunResult result;
    try {
        StripCoder coder(picture);
        if (!coder.feed.Ready()) {
            result.message = "out of memory";
            return result;
        }
        JpegOutput out(file);
        const JpegRun run{0, picture.height, plan.count > 1 ? plan.restartInterval : 0, true};
        result = coder.compressor.Run(picture, run, options, coder.feed, out);
        writeFailed = out.failed;
    } catch (const std::bad_alloc&) {
        result.coded = false;
        result.message = "out of memory";
    }
    return result;
}

// What a failed coding makes of the file; none when it was coded.
std::optional<WriteResult> Refusal(const JpegRunResult& result, const std::string& path)
{
    if (result.coded)
        return std::nullopt;
    if (result.cutShort)
        return WriteResult::Failure("the picture is cut short");
    return WriteResult::CannotWrite(path, result.message);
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
                             const std::string& path, const SaveOptions& options, int threads)
{
    const auto fail = [&](const std::string& why) { return WriteResult::CannotWrite(path, why); };
    OutputFile file(path);
    if (!file.Open())
        return fail(file.ErrorString());
    // The strips need not keep pace with each other, so every processor may
    // take some; one held up by other work only takes fewer. Only when other
    // work holds them all, now and over the last minute, is a strip handed
    // to a new thread likely to wait a whole scheduling period: then one
    // thread codes them all. A picture in one piece asks nothing.
    if (threads == kJpegThreadsAll && plan.count > 1) {
        const int online = OnlineProcessors();
        threads = ProcessorsTaken(online) ? 1 : online;
    }
    threads = std::clamp(threads, 1, plan.count);
    // An uncommitted OutputFile removes its temporary file when it goes.
    if (threads > 1) {
        JpegStripWriter writer(file, plan.count, picture.height);
        for (const Strip& strip : CodeStrips(picture, plan, options, threads, writer)) {
            if (!strip.tried)
                continue;
            if (std::optional<WriteResult> refused = Refusal(strip.result, path))
                return *refused;
        }
        if (const std::optional<std::string> why = writer.Failure())
            return fail(*why);
    } else {
        bool writeFailed = false;
        const JpegRunResult whole = CodeWhole(picture, plan, options, file, writeFailed);
        if (std::optional<WriteResult> refused = Refusal(whole, path))
            return *refused;
        if (writeFailed)
            return fail(file.ErrorString());
    }
    if (!file.Commit())
        return fail(file.ErrorString());
    return WriteResult::Success();
}
