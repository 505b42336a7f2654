#include "image/InputFile.h"
#include "image/JpegFile.h"
#include "image/RawPpmRows.h"
#include "image/RawPpmSave.h"

#include <algorithm>

std::optional<WriteResult> SaveRawPpmAsJpeg(const std::string& path, const std::string& output,
                                            const SaveOptions& options, std::int64_t maxPixels)
{
    RawPpmRows ppm;
    if (!ppm.Open(path, maxPixels))
        return std::nullopt;
    // Rows are read where they lie, so that strips coded at once each read their own.
    const JpegRowReader rows = [&](Raster& into, int first, int count) {
        return ppm.Read(into.Line(0), into.BytesPerLine(), first, count);
    };
    SaveOptions jpeg = options;
    jpeg.jpegQuality = std::clamp(options.jpegQuality, 0, 100);
    const WriteResult result = WriteJpegRows(ppm.Layout().width, ppm.Layout().height,
                                             PixelFormat::Rgb24, rows, output, jpeg);
    if (ppm.CutShort())  // the file shrank while it was read
        return WriteResult::Failure(CannotReadText(path, "the picture is cut short"));
    return result;
}
