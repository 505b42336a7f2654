/*
 * Describes a picture to libjpeg as a JpegPicture, checks its size and hands it, with a plan of
 * strips, to WriteJpegPicture. A Raster in Rgb32, Rgb24 or Grey8 is coded from its own rows, and
 * any other format is converted first. The format that results sets the colour space and the
 * number of components. Pictures read from a row reader are coded from Rgb24 or Grey8 bands
 * instead.
 */
#include "image/JpegFile.h"

#include "image/JpegCoder.h"
#include "image/JpegStrips.h"

#include <jpeglib.h>

#if !defined(JCS_EXTENSIONS)
#error "libjpeg-turbo's colour space extensions are needed to read 32-bit rows in place"
#endif

namespace {

// True only when every table entry is grey; an empty table also counts as grey.
bool HasGreyTable(const Raster& image)
{
    for (const Argb c : image.ColorTable())
        if (!ArgbIsGrey(c))
            return false;
    return true;
}

// How the rows are laid out for libjpeg; one-byte pictures that are really
// grey stay one-component files, as they always were.
JpegPicture PictureOf(const Raster& image)
{
    JpegPicture picture;
    switch (image.Format()) {
    case PixelFormat::Rgb32:
    case PixelFormat::Rgb24:
    case PixelFormat::Grey8: picture.whole = image; break;
    case PixelFormat::Mono:
    case PixelFormat::Indexed8:
        picture.whole =
            image.ConvertTo(HasGreyTable(image) ? PixelFormat::Grey8 : PixelFormat::Rgb32);
        break;
    default: picture.whole = image.ConvertTo(PixelFormat::Rgb32); break;
    }
    // Anything that is not Rgb24 or Grey8 here is coded as four bytes a pixel, with the fourth
    // byte skipped.
    switch (picture.whole.Format()) {
    case PixelFormat::Rgb24:
        picture.space = JCS_EXT_RGB;
        picture.components = 3;
        break;
    case PixelFormat::Grey8:
        picture.space = JCS_GRAYSCALE;
        picture.components = 1;
        break;
    default:
        picture.space = JCS_EXT_BGRX;
        picture.components = 4;
        break;
    }
    picture.width = picture.whole.Width();
    picture.height = picture.whole.Height();
    picture.dotsPerMeterX = image.DotsPerMeterX();
    picture.dotsPerMeterY = image.DotsPerMeterY();
    // Points into `image`, so the picture lives no longer than the WriteJpegFile call that made
    // it.
    picture.icc = &image.IccProfile();
    return picture;
}

WriteResult Write(const JpegPicture& picture, const std::string& path, const SaveOptions& options,
                  int stripRows)
{
    // Refuses a zero or oversized side before libjpeg is set up, so a reader that reports zero
    // rows never starts a file.
    if (picture.width <= 0 || picture.height <= 0 || picture.width > JPEG_MAX_DIMENSION ||
        picture.height > JPEG_MAX_DIMENSION)
        return WriteResult::CannotWrite(path, "the picture is empty or too large for JPEG");
    return WriteJpegPicture(picture, PlanJpegStrips(picture, options, stripRows), path, options);
}

}  // namespace

WriteResult WriteJpegFile(const Raster& image, const std::string& path, const SaveOptions& options,
                          int stripRows)
{
    return Write(PictureOf(image), path, options, stripRows);
}

WriteResult WriteJpegRows(int width, int height, PixelFormat format, const JpegRowReader& read,
                          const std::string& path, const SaveOptions& options, int stripRows)
{
    JpegPicture picture;
    picture.width = width;
    picture.height = height;
    // Every format other than Grey8 is read as Rgb24 bands.
    const bool grey = format == PixelFormat::Grey8;
    picture.space = grey ? JCS_GRAYSCALE : JCS_EXT_RGB;
    picture.components = grey ? 1 : 3;
    picture.read = &read;
    picture.bandFormat = grey ? PixelFormat::Grey8 : PixelFormat::Rgb24;
    return Write(picture, path, options, stripRows);
}
