// JPEG files through libjpeg: grey as grey, colour straight into 32-bit
// rows, CMYK (as Adobe's programs store it, inverted) mixed down to RGB.
#include "image/PictureReaders.h"

#include "image/JpegErrors.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace {

// Each scan of a progressive file walks every block of the picture again, so
// a small file of many empty scans costs minutes; real encoders write about
// ten. A higher count is refused, checked between scans as libjpeg's own
// tools do for their -maxscans.
constexpr int kMaxScans = 100;

struct ScanLimit {
    jpeg_progress_mgr base;
    bool exceeded = false;
};

void CheckScans(j_common_ptr common)
{
    auto* info = reinterpret_cast<j_decompress_ptr>(common);
    auto* limit = reinterpret_cast<ScanLimit*>(common->progress);
    if (info->input_scan_number > kMaxScans) {
        limit->exceeded = true;
        std::longjmp(reinterpret_cast<JpegErrorManager*>(common->err)->jump, 1);
    }
}

void CmykRow(const std::uint8_t* in, int width, std::uint8_t* out)
{
    auto* words = reinterpret_cast<Argb*>(out);
    for (int x = 0; x < width; ++x, in += 4) {
        const int k = in[3];
        words[x] = MakeArgb(k * in[0] / 255, k * in[1] / 255, k * in[2] / 255);
    }
}

void KeepMetadata(jpeg_decompress_struct& info, Raster& image)
{
    if (info.saw_JFIF_marker && info.X_density > 0 && info.Y_density > 0) {
        if (info.density_unit == 1)
            image.SetDotsPerMeter(int(100. * info.X_density / 2.54),
                                  int(100. * info.Y_density / 2.54));
        else if (info.density_unit == 2)
            image.SetDotsPerMeter(info.X_density * 100, info.Y_density * 100);
    }
    JOCTET* icc = nullptr;
    unsigned int length = 0;
    if (jpeg_read_icc_profile(&info, &icc, &length) && icc) {
        image.SetIccProfile(std::vector<std::uint8_t>(icc, icc + length));
        std::free(icc);
    }
}

// Between setjmp and the last libjpeg call only plain values live here or
// in the caller, so the jump back skips no destructor; the raster and the
// row are made before.
bool Decompress(jpeg_decompress_struct& info, JpegErrorManager& errors, ScanLimit& scans,
                PictureBytes bytes, std::int64_t maxPixels, Raster& image,
                std::vector<std::uint8_t>& cmykRow, std::string* reason)
{
    if (setjmp(errors.jump)) {
        *reason = scans.exceeded ? "the JPEG has more than " + std::to_string(kMaxScans) + " scans"
                                 : std::string("damaged JPEG (") + errors.message + ")";
        return false;
    }
    jpeg_create_decompress(&info);
    info.progress = &scans.base;
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_save_markers(&info, JPEG_APP0 + 2, 0xFFFF);
    jpeg_read_header(&info, TRUE);
    const std::int64_t width = info.image_width, height = info.image_height;
    if (width == 0 || height == 0) {
        *reason = "damaged JPEG (no picture in it)";
        return false;
    }
    if (width > maxPixels / height) {
        *reason = TooLargeText(width, height);
        return false;
    }
    const bool grey = info.jpeg_color_space == JCS_GRAYSCALE;
    const bool cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    info.out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    image = Raster(int(width), int(height), grey ? PixelFormat::Grey8 : PixelFormat::Rgb32);
    if (image.IsNull()) {
        *reason = TooLargeText(width, height);
        return false;
    }
    if (cmyk)
        cmykRow.resize(std::size_t(width) * 4);
    jpeg_start_decompress(&info);
    while (info.output_scanline < info.output_height) {
        const int y = int(info.output_scanline);
        JSAMPROW row = cmyk ? cmykRow.data() : image.Line(y);
        jpeg_read_scanlines(&info, &row, 1);
        if (cmyk)
            CmykRow(cmykRow.data(), image.Width(), image.Line(y));
    }
    KeepMetadata(info, image);
    jpeg_finish_decompress(&info);
    return true;
}

}  // namespace

Raster DecodeJpeg(PictureBytes bytes, std::int64_t maxPixels, std::string* reason)
{
    JpegErrorManager errors{};
    jpeg_decompress_struct info{};
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = OnJpegError;
    errors.base.output_message = OnJpegMessage;
    ScanLimit scans{};
    scans.base.progress_monitor = CheckScans;
    Raster image;
    std::vector<std::uint8_t> cmykRow;
    const bool decoded = Decompress(info, errors, scans, bytes, maxPixels, image, cmykRow, reason);
    jpeg_destroy_decompress(&info);
    if (!decoded)
        return {};
    return image;
}
