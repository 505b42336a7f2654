// PNG files through libspng, every colour type, bit depth and interlacing.
#include "image/PictureReaders.h"

#include <spng.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Owning the context through this deleter frees it on every return from DecodePng, the early
// failures included.
struct SpngDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

// A 16-bit sample to 8 bits, rounded to the nearest.
std::uint8_t To8(std::uint16_t v) { return std::uint8_t((std::uint32_t(v) * 255 + 32767) / 65535); }

// How StoreRow turns one decoded row into the picture's row: packed bits, indexes, grey bytes, or
// RGBA words from 8- or 16-bit samples.
enum class Kind { Mono, Indexed, Grey8, Rgba8, Rgba16 };

struct Layout {
    Kind kind;
    PixelFormat format;
    int decodeFormat;  // SPNG_FMT_*
};

// A 16-bit grey without tRNS is widened to RGBA16 and rounded to Rgb32. A 16-bit grey with tRNS
// falls through to the indexed case, where StoreRow keeps each sample's high byte as the index.
Layout LayoutOf(const spng_ihdr& ihdr, bool hasTrns)
{
    const int ct = ihdr.color_type, depth = ihdr.bit_depth;
    if (ct == SPNG_COLOR_TYPE_GRAYSCALE && depth == 1)
        return {Kind::Mono, PixelFormat::Mono, SPNG_FMT_PNG};
    if (ct == SPNG_COLOR_TYPE_GRAYSCALE && depth == 8 && !hasTrns)
        return {Kind::Grey8, PixelFormat::Grey8, SPNG_FMT_PNG};
    if (ct == SPNG_COLOR_TYPE_GRAYSCALE && depth == 16 && !hasTrns)
        return {Kind::Rgba16, PixelFormat::Rgb32, SPNG_FMT_RGBA16};
    // Other greys (2 and 4 bits, or with a transparent level) index a table of levels.
    if (ct == SPNG_COLOR_TYPE_GRAYSCALE || ct == SPNG_COLOR_TYPE_INDEXED)
        return {Kind::Indexed, depth == 1 ? PixelFormat::Mono : PixelFormat::Indexed8,
                SPNG_FMT_PNG};
    // A tRNS on grey or RGB also makes the picture Argb32, since SPNG_DECODE_TRNS then gives the
    // matching pixels alpha 0.
    const bool alpha =
        ct == SPNG_COLOR_TYPE_TRUECOLOR_ALPHA || ct == SPNG_COLOR_TYPE_GRAYSCALE_ALPHA || hasTrns;
    const PixelFormat format = alpha ? PixelFormat::Argb32 : PixelFormat::Rgb32;
    if (depth == 16)
        return {Kind::Rgba16, format, SPNG_FMT_RGBA16};
    return {Kind::Rgba8, format, SPNG_FMT_RGBA8};
}

// The table of an indexed picture: PLTE with tRNS, or the grey levels of
// the depth with the tRNS grey transparent.
std::vector<Argb> TableOf(spng_ctx* ctx, const spng_ihdr& ihdr)
{
    std::vector<Argb> table;
    spng_trns trns{};
    // Asked again here because DecodePng's own hasTrns leaves out indexed pictures, whose tRNS
    // lives only in this table.
    const bool hasTrns = spng_get_trns(ctx, &trns) == 0;
    if (ihdr.color_type == SPNG_COLOR_TYPE_INDEXED) {
        spng_plte plte{};
        // Palette entries past tRNS's own count stay opaque (255).
        if (spng_get_plte(ctx, &plte) == 0)
            for (std::uint32_t i = 0; i < plte.n_entries; ++i)
                table.push_back(
                    MakeArgb(plte.entries[i].red, plte.entries[i].green, plte.entries[i].blue,
                             hasTrns && i < trns.n_type3_entries ? trns.type3_alpha[i] : 255));
        return table;
    }
    // Grey levels spread evenly over 0 to 255, the count capped at 256: depth 2 gives 4 levels, i
    // * 255 / 3 = 0, 85, 170, 255.
    const int levels = 1 << std::min<int>(ihdr.bit_depth, 8);
    for (int i = 0; i < levels; ++i) {
        const int c = i * 255 / (levels - 1);
        table.push_back(MakeArgb(c, c, c));
    }
    // A tRNS grey beyond the table changes nothing; otherwise that level becomes the all-zero,
    // fully transparent entry.
    if (hasTrns && trns.gray < table.size())
        table[trns.gray] = 0;
    return table;
}

// One decoded row (as libspng gives it in `layout.decodeFormat`) into the picture's row.
void StoreRow(const Layout& layout, int depth, const std::uint8_t* in, int width, std::uint8_t* out)
{
    switch (layout.kind) {
    case Kind::Mono:  // set bits are black: the table is white, black
        for (std::size_t i = 0, n = (std::size_t(width) + 7) / 8; i < n; ++i)
            out[i] = std::uint8_t(~in[i]);
        return;
    case Kind::Grey8: std::memcpy(out, in, std::size_t(width)); return;
    case Kind::Indexed:
        if (depth == 1 || depth == 8) {
            // 1- and 8-bit indexes are already the picture's layout: (width * depth + 7) / 8
            // bytes, e.g. 10 pixels at 1 bit are 2 bytes.
            std::memcpy(out, in, (std::size_t(width) * std::size_t(depth) + 7) / 8);
            return;
        }
        if (depth == 16) {  // the high byte of each sample
            for (int x = 0; x < width; ++x)
                out[x] = in[2 * x];
            return;
        }
        // 2- and 4-bit indexes, high bits first: at depth 2, x = 5 is bit 10, so byte 1 shifted
        // right by 8 - 2 - 2 = 4 and masked with 3.
        for (int x = 0; x < width; ++x) {
            const int bit = x * depth;
            out[x] = std::uint8_t(in[bit / 8] >> (8 - depth - bit % 8) & ((1 << depth) - 1));
        }
        return;
    case Kind::Rgba8: {
        auto* words = reinterpret_cast<Argb*>(out);
        for (int x = 0; x < width; ++x, in += 4)
            words[x] = MakeArgb(in[0], in[1], in[2], in[3]);
        return;
    }
    case Kind::Rgba16: {
        auto* words = reinterpret_cast<Argb*>(out);
        for (int x = 0; x < width; ++x, in += 8) {
            std::uint16_t s[4];
            // Copied out rather than read through a uint16_t pointer, so `in` needs no alignment.
            // To8 rounds: 65535 gives 255, 32768 gives 128.
            std::memcpy(s, in, sizeof s);
            words[x] = MakeArgb(To8(s[0]), To8(s[1]), To8(s[2]), To8(s[3]));
        }
        return;
    }
    }
}

// pHYs is taken only in dots per metre (unit 1). A zero value, or one too large for int, keeps the
// picture's own value on that axis.
void KeepMetadata(spng_ctx* ctx, Raster& image)
{
    spng_phys phys{};
    if (spng_get_phys(ctx, &phys) == 0 && phys.unit_specifier == 1)
        image.SetDotsPerMeter(
            phys.ppu_x > 0 && phys.ppu_x <= 0x7FFFFFFF ? int(phys.ppu_x) : image.DotsPerMeterX(),
            phys.ppu_y > 0 && phys.ppu_y <= 0x7FFFFFFF ? int(phys.ppu_y) : image.DotsPerMeterY());
    spng_iccp iccp{};
    if (spng_get_iccp(ctx, &iccp) == 0 && iccp.profile_len > 0) {
        const auto* data = reinterpret_cast<const std::uint8_t*>(iccp.profile);
        image.SetIccProfile(std::vector<std::uint8_t>(data, data + iccp.profile_len));
    }
}

std::string SpngReason(int error)
{
    const char* text = spng_strerror(error);
    return std::string("damaged PNG (") + (text ? text : "unknown error") + ")";
}

}  // namespace

Raster DecodePng(PictureBytes bytes, std::int64_t maxPixels, std::string* reason)
{
    // Any failure returns a null Raster with `reason` set.
    const std::unique_ptr<spng_ctx, SpngDeleter> owner(spng_ctx_new(0));
    spng_ctx* ctx = owner.get();
    if (!ctx) {
        *reason = "out of memory";
        return {};
    }
    // Text and other chunks are not kept: at most what the input's own size allows.
    spng_set_chunk_limits(ctx, bytes.size(), bytes.size());
    spng_set_png_buffer(ctx, bytes.data(), bytes.size());
    spng_ihdr ihdr{};
    int error = spng_get_ihdr(ctx, &ihdr);
    if (error) {
        *reason = SpngReason(error);
        return {};
    }
    // Compared by division so that width times height cannot overflow, and height 0 cannot divide
    // by zero: with maxPixels 100 and height 30, widths above 3 are refused.
    if (std::int64_t(ihdr.width) > maxPixels / std::max<std::int64_t>(ihdr.height, 1)) {
        *reason = TooLargeText(ihdr.width, ihdr.height);
        return {};
    }
    spng_trns trns{};
    const bool hasTrns =
        spng_get_trns(ctx, &trns) == 0 && ihdr.color_type != SPNG_COLOR_TYPE_INDEXED;
    const Layout layout = LayoutOf(ihdr, hasTrns);
    Raster image(int(ihdr.width), int(ihdr.height), layout.format);
    if (image.IsNull()) {
        *reason = TooLargeText(ihdr.width, ihdr.height);
        return {};
    }
    // tRNS is applied as alpha only for the RGBA outputs; the indexed and grey paths take it from
    // TableOf or ignore it.
    const int flags =
        layout.kind == Kind::Rgba8 || layout.kind == Kind::Rgba16 ? SPNG_DECODE_TRNS : 0;
    std::size_t decodedBytes = 0;
    error = spng_decoded_image_size(ctx, layout.decodeFormat, &decodedBytes);
    // All rows decode to the same size, so one row's bytes is the whole image's divided by the
    // height.
    const std::size_t rowBytes = decodedBytes / ihdr.height;
    if (!error)
        error = spng_decode_image(ctx, nullptr, 0, layout.decodeFormat,
                                  flags | SPNG_DECODE_PROGRESSIVE);
    // Rows come one by one; an interlaced picture's passes fill in a whole
    // decoded picture first.
    std::vector<std::uint8_t> decoded(ihdr.interlace_method ? decodedBytes : rowBytes);
    // spng_decode_row returns SPNG_EOI on the last row, which is still stored; the loop ends on
    // SPNG_EOI or a real error. Without interlacing, one row's buffer is reused.
    while (!error) {
        spng_row_info row{};
        error = spng_get_row_info(ctx, &row);
        if (error)
            break;
        std::uint8_t* out =
            decoded.data() + (ihdr.interlace_method ? std::size_t(row.row_num) * rowBytes : 0);
        error = spng_decode_row(ctx, out, rowBytes);
        if ((!error || error == SPNG_EOI) && !ihdr.interlace_method)
            StoreRow(layout, ihdr.bit_depth, out, image.Width(), image.Line(int(row.row_num)));
    }
    // Anything but a clean end of image, including a failed size query or decode start, is a
    // damaged file.
    if (error != SPNG_EOI) {
        *reason = SpngReason(error);
        return {};
    }
    // Interlaced rows are only final after the last pass, so they are converted once the whole
    // picture is decoded.
    if (ihdr.interlace_method)
        for (int y = 0; y < image.Height(); ++y)
            StoreRow(layout, ihdr.bit_depth, decoded.data() + std::size_t(y) * rowBytes,
                     image.Width(), image.Line(y));
    // 1-bit grey keeps the inverted bits of StoreRow, so index 0 must be white.
    if (layout.kind == Kind::Mono)
        image.SetColorTable({MakeArgb(255, 255, 255), MakeArgb(0, 0, 0)});
    else if (layout.kind == Kind::Indexed)
        image.SetColorTable(TableOf(ctx, ihdr));
    KeepMetadata(ctx, image);
    return image;
}
