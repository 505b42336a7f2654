#include "image/PngFile.h"

#include "image/OutputFile.h"
#include "image/PngBands.h"
#include "image/PngColors.h"

#include <QColorSpace>

#include <algorithm>
#include <array>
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

PngRows FullColor(const QImage& source)
{
    switch (source.format()) {
    case QImage::Format_RGB32:
        return {source, SPNG_COLOR_TYPE_TRUECOLOR, 8, PngPacking::Bgrx};
    case QImage::Format_ARGB32:
        return {source, SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 8, PngPacking::Bgra};
    default:
        if (source.hasAlphaChannel())  // premultiplied pictures are stored straight, as PNG wants
            return {source.convertToFormat(QImage::Format_ARGB32), SPNG_COLOR_TYPE_TRUECOLOR_ALPHA, 8,
                    PngPacking::Bgra};
        return {source.convertToFormat(QImage::Format_RGB32), SPNG_COLOR_TYPE_TRUECOLOR, 8, PngPacking::Bgrx};
    }
}

// One more than the highest index the pixels use.
int UsedIndexes(const QImage& image)
{
    int used = 0;
    for (int y = 0; y < image.height() && used < 256; ++y) {
        const uchar* line = image.constScanLine(y);
        used = std::max(used, int(*std::max_element(line, line + image.width())) + 1);
    }
    return used;
}

// Palette pictures keep their indexes in as few bits as hold them, or
// become greyscale when every colour they use is an opaque grey (an index
// past the table's end is black).
PngRows FromPalette(const QImage& source)
{
    const int used = UsedIndexes(source);
    QList<QRgb> colors = source.colorTable().mid(0, used);
    colors.resize(used, qRgb(0, 0, 0));
    if (!AllGrey(colors))
        return {source, SPNG_COLOR_TYPE_INDEXED, IndexDepth(used), PngPacking::IndexBytes};
    return {source, SPNG_COLOR_TYPE_GRAYSCALE, GreyDepth(colors), PngPacking::GreyBytes};
}

PngRows ChooseRows(const QImage& source)
{
    switch (source.format()) {
    case QImage::Format_Grayscale8:
        return {source, SPNG_COLOR_TYPE_GRAYSCALE, 8, PngPacking::Copy};
    case QImage::Format_Indexed8:
        return FromPalette(source);
    case QImage::Format_Mono:  // most significant bit first, as PNG packs pixels
        return {source, SPNG_COLOR_TYPE_INDEXED, 1, PngPacking::Copy};
    case QImage::Format_MonoLSB:
        return {source.convertToFormat(QImage::Format_Mono), SPNG_COLOR_TYPE_INDEXED, 1, PngPacking::Copy};
    default:
        break;
    }
    PngRows rows = FullColor(source);
    if (rows.image.isNull())
        return rows;
    std::shared_ptr<const PngColorIndex> colors =
        PngColorIndex::Collect(rows.image, rows.packing == PngPacking::Bgra);
    if (!colors)
        return rows;
    if (AllGrey(colors->Colors()))
        return {rows.image, SPNG_COLOR_TYPE_GRAYSCALE, GreyDepth(colors->Colors()), PngPacking::Greys};
    const auto depth = IndexDepth(int(colors->Colors().size()));
    return {rows.image, SPNG_COLOR_TYPE_INDEXED, depth, PngPacking::Indexes, std::move(colors)};
}

// The palette covers every index the pixels use, so that no reader meets
// an index past its end (a picture's table may be shorter than its pixels
// assume; missing entries are black), and no more than the bit depth holds.
QList<QRgb> PaletteOf(const PngRows& rows)
{
    if (rows.colors)
        return rows.colors->Colors();
    const int used = rows.bitDepth == 1 ? 2 : UsedIndexes(rows.image);
    QList<QRgb> table = rows.image.colorTable();
    table.resize(std::clamp(int(table.size()), used, 1 << rows.bitDepth), qRgb(0, 0, 0));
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
    const QList<QRgb> table = PaletteOf(rows);
    spng_plte plte{};
    spng_trns trns{};
    plte.n_entries = std::uint32_t(table.size());
    for (std::uint32_t i = 0; i < plte.n_entries; ++i) {
        const QRgb c = table[qsizetype(i)];
        plte.entries[i] = {std::uint8_t(qRed(c)), std::uint8_t(qGreen(c)), std::uint8_t(qBlue(c)), 255};
        trns.type3_alpha[i] = std::uint8_t(qAlpha(c));
        if (qAlpha(c) != 255)
            trns.n_type3_entries = i + 1;
    }
    int error = spng_set_plte(ctx, &plte);
    if (!error && trns.n_type3_entries > 0)
        error = spng_set_trns(ctx, &trns);
    return error;
}

// Signature, IHDR and the chunks before the image data, through libspng;
// `failure` gets libspng's reason when it refuses.
std::string EncodeHeader(const PngRows& rows, QString& failure)
{
    std::string bytes;
    const std::unique_ptr<spng_ctx, SpngDeleter> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) {
        failure = QStringLiteral("out of memory");
        return {};
    }
    const QImage& image = rows.image;
    spng_ihdr ihdr{std::uint32_t(image.width()), std::uint32_t(image.height()), rows.bitDepth, rows.colorType, 0, 0, 0};
    int error = spng_set_png_stream(ctx.get(), AppendBytes, &bytes);
    if (!error)
        error = spng_set_ihdr(ctx.get(), &ihdr);
    if (!error && rows.colorType == SPNG_COLOR_TYPE_INDEXED)
        error = SetPalette(ctx.get(), rows);
    if (!error && (image.dotsPerMeterX() > 0 || image.dotsPerMeterY() > 0)) {
        spng_phys phys{std::uint32_t(std::max(image.dotsPerMeterX(), 0)),
                       std::uint32_t(std::max(image.dotsPerMeterY(), 0)), 1};
        error = spng_set_phys(ctx.get(), &phys);
    }
    QByteArray profile = image.colorSpace().isValid() ? image.colorSpace().iccProfile() : QByteArray();
    if (!error && !profile.isEmpty()) {
        spng_iccp iccp{"ICC profile", std::size_t(profile.size()), profile.data()};
        error = spng_set_iccp(ctx.get(), &iccp);
    }
    if (!error)
        error = spng_encode_chunks(ctx.get());
    if (error) {
        failure = QString::fromLatin1(spng_strerror(error));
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

bool WriteChunk(QIODevice& file, const char (&type)[5], const std::uint8_t* data, std::size_t length,
                std::uint32_t crc)
{
    std::array<std::uint8_t, 8> head{};
    PutU32(head.data(), std::uint32_t(length));
    std::copy(type, type + 4, head.begin() + 4);
    std::array<std::uint8_t, 4> tail{};
    PutU32(tail.data(), crc);
    return file.write(reinterpret_cast<const char*>(head.data()), 8) == 8 &&
           (length == 0 || file.write(reinterpret_cast<const char*>(data), qint64(length)) == qint64(length)) &&
           file.write(reinterpret_cast<const char*>(tail.data()), 4) == 4;
}

unsigned BandCount(const PngRows& rows)
{
    const std::size_t bytes = (rows.RowBytes() + 1) * std::size_t(rows.image.height());
    const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxBands);
    return unsigned(std::clamp<std::size_t>(bytes / kMinBandBytes, 1, cores));
}

// Band 0 on this thread, the others each on their own; a band whose thread
// cannot be started is coded here afterwards.
std::vector<PngBand> CompressBands(const PngRows& rows)
{
    const unsigned count = BandCount(rows);
    const int height = rows.image.height();
    std::vector<PngBand> bands(count);
    std::vector<std::thread> threads;
    std::vector<unsigned> inlineBands;
    const auto code = [&](unsigned i) {
        const auto rowAt = [&](unsigned band) { return int(std::int64_t(height) * band / count); };
        CompressBand(rows, rowAt(i), rowAt(i + 1), i + 1 == count, bands[i]);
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

bool WriteImageData(QIODevice& file, const std::vector<PngBand>& bands)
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
    const auto crc = std::uint32_t(crc32(crc32(0, reinterpret_cast<const Bytef*>("IDAT"), 4), check.data(), 4));
    return WriteChunk(file, "IDAT", check.data(), check.size(), crc) &&
           WriteChunk(file, "IEND", nullptr, 0, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>("IEND"), 4)));
}

}  // namespace

WriteResult WritePngFile(const QImage& image, const QString& path)
{
    const auto fail = [&](const QString& why) { return WriteResult::CannotWrite(path, why); };
    const PngRows rows = ChooseRows(image);
    if (rows.image.isNull())
        return fail(QStringLiteral("the picture is empty or too large for memory"));
    QString failure;
    const std::string header = EncodeHeader(rows, failure);
    if (header.empty())
        return fail(failure);
    // An uncommitted OutputFile removes its temporary file when it goes.
    OutputFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    const std::vector<PngBand> bands = CompressBands(rows);
    for (const PngBand& band : bands)
        if (!band.error.isEmpty())
            return fail(band.error);
    if (file.write(header.data(), qint64(header.size())) != qint64(header.size()) || !WriteImageData(file, bands) ||
        !file.commit())
        return fail(file.errorString());
    return WriteResult::Success();
}
