#include "image/JpegFile.h"

#include "image/JpegErrors.h"
#include "image/OutputFile.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#if !defined(JCS_EXTENSIONS)
#error "libjpeg-turbo's colour space extensions are needed to read 32-bit rows in place"
#endif

namespace {

// Output through a buffer into the temporary file. A failed write is only
// noted: coding goes on into the buffer and the caller refuses to commit.
struct Destination {
    jpeg_destination_mgr base;
    OutputFile* file;
    bool failed;
    std::vector<JOCTET> buffer;
};

constexpr std::size_t kBufferBytes = std::size_t(64) << 10;

void InitDestination(j_compress_ptr info)
{
    auto* dest = reinterpret_cast<Destination*>(info->dest);
    dest->base.next_output_byte = dest->buffer.data();
    dest->base.free_in_buffer = dest->buffer.size();
}

void Flush(Destination* dest, std::size_t bytes)
{
    const auto* data = reinterpret_cast<const char*>(dest->buffer.data());
    if (!dest->failed && !dest->file->Write(data, bytes))
        dest->failed = true;
    dest->base.next_output_byte = dest->buffer.data();
    dest->base.free_in_buffer = dest->buffer.size();
}

boolean EmptyBuffer(j_compress_ptr info)
{
    auto* dest = reinterpret_cast<Destination*>(info->dest);
    Flush(dest, dest->buffer.size());  // libjpeg calls this with the whole buffer full
    return TRUE;
}

void TermDestination(j_compress_ptr info)
{
    auto* dest = reinterpret_cast<Destination*>(info->dest);
    Flush(dest, dest->buffer.size() - dest->base.free_in_buffer);
}

// How the rows are laid out for libjpeg, and the one-byte pictures that are
// really grey (so they stay one-component files, as they always were).
struct Input {
    Raster image;
    J_COLOR_SPACE space;
    int components;
};

// Where libjpeg's rows come from: the whole picture's, or one band's that
// `read` refills before each pass (the band's rows, then, in `pointers`).
struct Rows {
    std::vector<JSAMPROW> pointers;
    const JpegRowReader* read = nullptr;
    Raster* band = nullptr;
    bool cutShort = false;
};

bool HasGreyTable(const Raster& image)
{
    for (const Argb c : image.ColorTable())
        if (!ArgbIsGrey(c))
            return false;
    return true;
}

Input PrepareInput(const Raster& image)
{
    switch (image.Format()) {
    case PixelFormat::Rgb32: return {image, JCS_EXT_BGRX, 4};
    case PixelFormat::Rgb24: return {image, JCS_EXT_RGB, 3};
    case PixelFormat::Grey8: return {image, JCS_GRAYSCALE, 1};
    case PixelFormat::Mono:
    case PixelFormat::Indexed8:
        if (HasGreyTable(image))
            return {image.ConvertTo(PixelFormat::Grey8), JCS_GRAYSCALE, 1};
        return {image.ConvertTo(PixelFormat::Rgb32), JCS_EXT_BGRX, 4};
    default: return {image.ConvertTo(PixelFormat::Rgb32), JCS_EXT_BGRX, 4};
    }
}

// Halves away from zero, as the density was always rounded.
int RoundedInt(double value) { return int(std::lround(value)); }

void Configure(jpeg_compress_struct& info, const Input& input, int height,
               const SaveOptions& options)
{
    info.image_width = JDIMENSION(input.image.Width());
    info.image_height = JDIMENSION(height);
    info.input_components = input.components;
    info.in_color_space = input.space;
    jpeg_set_defaults(&info);  // 4:2:0 chroma, the slow exact integer DCT: as cjpeg codes
    jpeg_set_quality(&info, options.jpegQuality, TRUE);
    if (options.progressive)
        jpeg_simple_progression(&info);
    info.density_unit = 1;  // dots per inch, from the picture's own resolution
    info.X_density = UINT16(std::clamp(RoundedInt(input.image.DotsPerMeterX() * 0.0254), 1, 65535));
    info.Y_density = UINT16(std::clamp(RoundedInt(input.image.DotsPerMeterY() * 0.0254), 1, 65535));
}

// Everything between setjmp and the last libjpeg call lives in the caller
// or in libjpeg's pools, so the jump back skips no destructor.
bool Compress(jpeg_compress_struct& info, JpegErrorManager& errors, Destination& dest,
              const Input& input, int height, const SaveOptions& options,
              const std::vector<std::uint8_t>& icc, Rows& rows)
{
    if (setjmp(errors.jump))
        return false;
    jpeg_create_compress(&info);
    info.dest = &dest.base;
    Configure(info, input, height, options);
    jpeg_start_compress(&info, TRUE);
    if (!icc.empty())
        jpeg_write_icc_profile(&info, icc.data(), unsigned(icc.size()));
    while (info.next_scanline < info.image_height) {
        JDIMENSION count = info.image_height - info.next_scanline;
        JSAMPROW* from = rows.pointers.data() + info.next_scanline;
        if (rows.read) {
            count = std::min(count, JDIMENSION(rows.pointers.size()));
            if (!(*rows.read)(*rows.band, int(count))) {
                rows.cutShort = true;
                return false;
            }
            from = rows.pointers.data();
        }
        for (JDIMENSION done = 0; done < count;)
            done += jpeg_write_scanlines(&info, from + done, count - done);
    }
    jpeg_finish_compress(&info);
    return true;
}

WriteResult Write(const Input& input, int height, Rows& rows, const std::string& path,
                  const SaveOptions& options)
{
    const auto fail = [&](const std::string& why) { return WriteResult::CannotWrite(path, why); };
    if (input.image.IsNull() || input.image.Width() > JPEG_MAX_DIMENSION ||
        height > JPEG_MAX_DIMENSION)
        return fail("the picture is empty or too large for JPEG");
    OutputFile file(path);
    if (!file.Open())
        return fail(file.ErrorString());

    Destination dest{{}, &file, false, std::vector<JOCTET>(kBufferBytes)};
    dest.base.init_destination = InitDestination;
    dest.base.empty_output_buffer = EmptyBuffer;
    dest.base.term_destination = TermDestination;
    JpegErrorManager errors{};
    jpeg_compress_struct info{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnJpegError;
    errors.base.output_message = OnJpegMessage;
    const bool coded =
        Compress(info, errors, dest, input, height, options, input.image.IccProfile(), rows);
    jpeg_destroy_compress(&info);
    // An uncommitted OutputFile removes its temporary file when it goes.
    if (rows.cutShort)
        return WriteResult::Failure("the picture is cut short");
    if (!coded)
        return fail(errors.message);
    if (dest.failed)
        return fail(file.ErrorString());
    if (!file.Commit())
        return fail(file.ErrorString());
    return WriteResult::Success();
}

}  // namespace

WriteResult WriteJpegFile(const Raster& image, const std::string& path, const SaveOptions& options)
{
    const Input input = PrepareInput(image);
    Rows rows;
    if (!input.image.IsNull() && input.image.Height() <= JPEG_MAX_DIMENSION) {
        rows.pointers.resize(std::size_t(input.image.Height()));
        for (int y = 0; y < input.image.Height(); ++y)  // libjpeg only reads through these
            rows.pointers[std::size_t(y)] = const_cast<JSAMPROW>(input.image.ConstLine(y));
    }
    return Write(input, input.image.Height(), rows, path, options);
}

WriteResult WriteJpegRows(Raster& band, int height, const JpegRowReader& read,
                          const std::string& path, const SaveOptions& options)
{
    const Input input{band, band.Format() == PixelFormat::Grey8 ? JCS_GRAYSCALE : JCS_EXT_RGB,
                      band.Format() == PixelFormat::Grey8 ? 1 : 3};
    Rows rows;
    rows.read = &read;
    rows.band = &band;
    for (int y = 0; y < band.Height(); ++y)
        rows.pointers.push_back(band.Line(y));
    return Write(input, height, rows, path, options);
}
