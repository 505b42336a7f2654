#include "image/PngFile.h"

#include "image/OutputFile.h"
#include "image/PngBands.h"
#include "image/PngColors.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <thread>
#include <vector>

#include <spng.h>
#include <zlib.h>

namespace {

// Bands smaller than this are not worth a thread of their own.
constexpr std::size_t kMinBandBytes = std::size_t(512) << 10;
constexpr unsigned kMaxBands = 8;

PngRows FullColor(const Raster& source)
{
    switch (source.Format()) {
    case PixelFormat::Rgb32: return {source, SPNG_COLOR_TYPE_TRUECOLOR, 8, PngPacking::Bgrx};
    case PixelFormat::Argb32: return {source, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 8, PngPacking::Bgra};
    case PixelFormat::Rgb24:  // a PPM's rows are a PNG's, byte for byte
        return {source, SPNG_COLOR_TYPE_TRUECOLOR, 8, PngPacking::Copy};
    default:
        if (source.HasAlphaChannel())  // premultiplied pictures are stored straight, as PNG wants
            return {source.ConvertTo(PixelFormat::Argb32), SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 8,
                    PngPacking::Bgra};
        return {source.ConvertTo(PixelFormat::Rgb32), SPNG_COLOR_TYPE_TRUECOLOR, 8,
                PngPacking::Bgrx};
    }
}

// One more than the highest index the pixels use.
int UsedIndexes(const Raster& image)
{
    int used = 0;
    for (int y = 0; y < image.Height() && used < 256; ++y) {
        const std::uint8_t* line = image.ConstLine(y);
        used = std::max(used, int(*std::max_element(line, line + image.Width())) + 1);
    }
    return used;
}

// Palette pictures keep their indexes in as few bits as hold them, or
// become greyscale when every colour they use is an opaque grey (an index
// past the table's end is black).
PngRows FromPalette(const Raster& source)
{
    const int used = UsedIndexes(source);
    const std::vector<Argb>& table = source.ColorTable();
    std::vector<Argb> colors(
        table.begin(),
        table.begin() + std::min<std::ptrdiff_t>(used, std::ptrdiff_t(table.size())));
    colors.resize(std::size_t(used), MakeArgb(0, 0, 0));
    if (!AllGrey(colors))
        return {source, SPNG_COLOR_TYPE_INDEXED, IndexDepth(used), PngPacking::IndexBytes};
    return {source, SPNG_COLOR_TYPE_GRAYSCALE, GreyDepth(colors), PngPacking::GreyBytes};
}

// The colours of a picture read from a file, read for them as the bands
// will read them.
std::shared_ptr<const PngColorIndex> CollectColors(const PngRows& rows)
{
    if (!rows.file)
        return PngColorIndex::Collect(rows.image, rows.packing == PngPacking::Bgra);
    PngRowSource source(rows);
    return PngColorIndex::Collect(rows.image.Width(), rows.image.Height(), true, false,
                                  [&source](int y) { return source.Row(y); });
}

PngRows ChooseRows(const Raster& source, const std::shared_ptr<const PngRowFile>& file)
{
    switch (source.Format()) {
    case PixelFormat::Grey8: return {source, SPNG_COLOR_TYPE_GRAYSCALE, 8, PngPacking::Copy};
    case PixelFormat::Indexed8: return FromPalette(source);
    case PixelFormat::Mono:  // most significant bit first, as PNG packs pixels
        return {source, SPNG_COLOR_TYPE_INDEXED, 1, PngPacking::Copy};
    default: break;
    }
    PngRows rows = FullColor(source);
    rows.file = file;
    if (rows.image.IsNull())
        return rows;
    std::shared_ptr<const PngColorIndex> colors = CollectColors(rows);
    if (!colors)
        return rows;
    if (AllGrey(colors->Colors()))
        rows = {rows.image, SPNG_COLOR_TYPE_GRAYSCALE, GreyDepth(colors->Colors()),
                PngPacking::Greys};
    else
        rows = {rows.image, SPNG_COLOR_TYPE_INDEXED, IndexDepth(int(colors->Colors().size())),
                PngPacking::Indexes, std::move(colors)};
    rows.file = file;
    return rows;
}

// The palette covers every index the pixels use, so that no reader meets
// an index past its end (a picture's table may be shorter than its pixels
// assume; missing entries are black), and no more than the bit depth holds.
std::vector<Argb> PaletteOf(const PngRows& rows)
{
    if (rows.colors)
        return rows.colors->Colors();
    const int used = rows.bitDepth == 1 ? 2 : UsedIndexes(rows.image);
    std::vector<Argb> table = rows.image.ColorTable();
    table.resize(std::size_t(std::clamp(int(table.size()), used, 1 << rows.bitDepth)),
                 MakeArgb(0, 0, 0));
    return table;
}

int AppendBytes(spng_ctx*, void* user, void* data, std::size_t length)
{
    static_cast<std::string*>(user)->append(static_cast<const char*>(data), length);
    return 0;
}

struct SpngDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

int SetPalette(spng_ctx* ctx, const PngRows& rows)
{
    const std::vector<Argb> table = PaletteOf(rows);
    spng_plte plte{};
    spng_trns trns{};
    plte.n_entries = std::uint32_t(table.size());
    for (std::uint32_t i = 0; i < plte.n_entries; ++i) {
        const Argb c = table[i];
        plte.entries[i] = {std::uint8_t(ArgbRed(c)), std::uint8_t(ArgbGreen(c)),
                           std::uint8_t(ArgbBlue(c)), 255};
        trns.type3_alpha[i] = std::uint8_t(ArgbAlpha(c));
        if (ArgbAlpha(c) != 255)
            trns.n_type3_entries = i + 1;
    }
    int error = spng_set_plte(ctx, &plte);
    if (!error && trns.n_type3_entries > 0)
        error = spng_set_trns(ctx, &trns);
    return error;
}

// Signature, IHDR and the chunks before the image data, through libspng;
// `failure` gets libspng's reason when it refuses.
std::string EncodeHeader(const PngRows& rows, std::string& failure)
{
    std::string bytes;
    const std::unique_ptr<spng_ctx, SpngDeleter> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) {
        failure = "out of memory";
        return {};
    }
    const Raster& image = rows.image;
    spng_ihdr ihdr{std::uint32_t(image.Width()),
                   std::uint32_t(image.Height()),
                   rows.bitDepth,
                   rows.colorType,
                   0,
                   0,
                   0};
    int error = spng_set_png_stream(ctx.get(), AppendBytes, &bytes);
    if (!error)
        error = spng_set_ihdr(ctx.get(), &ihdr);
    if (!error && rows.colorType == SPNG_COLOR_TYPE_INDEXED)
        error = SetPalette(ctx.get(), rows);
    if (!error && (image.DotsPerMeterX() > 0 || image.DotsPerMeterY() > 0)) {
        spng_phys phys{std::uint32_t(std::max(image.DotsPerMeterX(), 0)),
                       std::uint32_t(std::max(image.DotsPerMeterY(), 0)), 1};
        error = spng_set_phys(ctx.get(), &phys);
    }
    std::vector<std::uint8_t> profile = image.IccProfile();  // libspng takes it writable
    if (!error && !profile.empty()) {
        spng_iccp iccp{"ICC profile", profile.size(), reinterpret_cast<char*>(profile.data())};
        error = spng_set_iccp(ctx.get(), &iccp);
    }
    if (!error)
        error = spng_encode_chunks(ctx.get());
    if (error) {
        failure = spng_strerror(error);
        return {};
    }
    return bytes;
}

void PutU32(std::uint8_t* out, std::uint32_t value)
{
    out[0] = std::uint8_t(value >> 24);
    out[1] = std::uint8_t(value >> 16);
    out[2] = std::uint8_t(value >> 8);
    out[3] = std::uint8_t(value);
}

bool WriteChunk(OutputFile& file, const char (&type)[5], const std::uint8_t* data,
                std::size_t length, std::uint32_t crc)
{
    std::array<std::uint8_t, 8> head{};
    PutU32(head.data(), std::uint32_t(length));
    std::copy(type, type + 4, head.begin() + 4);
    std::array<std::uint8_t, 4> tail{};
    PutU32(tail.data(), crc);
    return file.Write(head.data(), 8) && (length == 0 || file.Write(data, length)) &&
           file.Write(tail.data(), 4);
}

unsigned BandCount(const PngRows& rows)
{
    const std::size_t bytes = (rows.RowBytes() + 1) * std::size_t(rows.image.Height());
    const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxBands);
    return unsigned(std::clamp<std::size_t>(bytes / kMinBandBytes, 1, cores));
}

// Band 0 on this thread, handing its chunks to `sink` as it makes them, the
// others each on their own; a band whose thread cannot be started is coded
// here afterwards. Bands are cut between stretches.
std::vector<PngBand> CompressBands(const PngRows& rows, PngChunkSink sink)
{
    const unsigned wanted = BandCount(rows);
    const int height = rows.image.Height();
    const std::int64_t stretch = PngStretchRows(rows);
    std::vector<int> cuts{0};
    for (unsigned i = 1; i < wanted; ++i) {
        const std::int64_t even = std::int64_t(height) * i / wanted;
        const int cut =
            int(std::min<std::int64_t>(height, (even + stretch / 2) / stretch * stretch));
        if (cut > cuts.back() && cut < height)
            cuts.push_back(cut);
    }
    cuts.push_back(height);
    const auto count = unsigned(cuts.size() - 1);
    std::vector<PngBand> bands(count);
    bands[0].sink = std::move(sink);
    std::vector<std::thread> threads;
    std::vector<unsigned> inlineBands;
    const auto code = [&](unsigned i) {
        CompressBand(rows, cuts[i], cuts[i + 1], i + 1 == count, bands[i]);
    };
    for (unsigned i = 1; i < count; ++i) {
        try {
            threads.emplace_back(code, i);
        } catch (const std::system_error&) {
            inlineBands.push_back(i);
        }
    }
    code(0);
    for (const unsigned i : inlineBands)
        code(i);
    for (std::thread& thread : threads)
        thread.join();
    return bands;
}

bool WriteImageData(OutputFile& file, const std::vector<PngBand>& bands)
{
    uLong adler = adler32(0, nullptr, 0);
    for (const PngBand& band : bands) {
        for (std::size_t i = 0; i < band.crcs.size(); ++i) {
            const std::size_t begin = i * kPngIdatBytes;
            const std::size_t length = std::min(kPngIdatBytes, band.data.size() - begin);
            if (!WriteChunk(file, "IDAT", band.data.data() + begin, length, band.crcs[i]))
                return false;
        }
        adler = adler32_combine(adler, band.adler, z_off_t(band.filteredBytes));
    }
    std::array<std::uint8_t, 4> check{};
    PutU32(check.data(), std::uint32_t(adler));
    const auto crc =
        std::uint32_t(crc32(crc32(0, reinterpret_cast<const Bytef*>("IDAT"), 4), check.data(), 4));
    return WriteChunk(file, "IDAT", check.data(), check.size(), crc) &&
           WriteChunk(file, "IEND", nullptr, 0,
                      std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>("IEND"), 4)));
}

}  // namespace

namespace {

WriteResult WritePng(const Raster& image, OutputFile& file, const std::string& name,
                     PngEffort effort, const std::shared_ptr<const PngRowFile>& rowFile = nullptr)
{
    const auto fail = [&](const std::string& why) { return WriteResult::CannotWrite(name, why); };
    PngRows rows = ChooseRows(image, rowFile);
    rows.effort = effort;
    if (rows.image.IsNull())
        return fail("the picture is empty or too large for memory");
    std::string failure;
    const std::string header = EncodeHeader(rows, failure);
    if (header.empty())
        return fail(failure);
    // An uncommitted OutputFile removes its temporary file when it goes.
    if (!file.Open() || !file.Write(header.data(), header.size()))
        return fail(file.ErrorString());
    // The first band's chunks go to the file as they are made.
    bool written = true;
    const std::vector<PngBand> bands =
        CompressBands(rows, [&](const std::uint8_t* data, std::size_t length, std::uint32_t crc) {
            written = WriteChunk(file, "IDAT", data, length, crc);
            return written;
        });
    if (!written)
        return fail(file.ErrorString());
    for (const PngBand& band : bands)
        if (!band.error.empty())
            return fail(band.error);
    if (rowFile && rowFile->failed)
        return WriteResult::Failure("the picture is cut short");
    if (!WriteImageData(file, bands) || !file.Commit())
        return fail(file.ErrorString());
    return WriteResult::Success();
}

}  // namespace

WriteResult WritePngFile(const Raster& image, const std::string& path, PngEffort effort)
{
    OutputFile file(path);
    return WritePng(image, file, path, effort);
}

WriteResult WritePngToDescriptor(const Raster& image, int fd, const std::string& name,
                                 PngEffort effort)
{
    OutputFile file(fd, name);
    return WritePng(image, file, name, effort);
}

WriteResult WritePngFromRows(int width, int height, const PngRowReader& read,
                             const std::string& path, PngEffort effort)
{
    // The picture's size and format without its pixels: every row it
    // lends is one row of zeros, and the rows come from `read`.
    auto zeros = std::make_shared<std::vector<std::uint8_t>>(std::size_t(width) * 3, 0);
    const Raster shape = Raster::View(zeros->data(), width, height, 0, PixelFormat::Rgb24, zeros);
    auto rowFile = std::make_shared<PngRowFile>();
    rowFile->read = read;
    OutputFile file(path);
    return WritePng(shape, file, path, effort, rowFile);
}
