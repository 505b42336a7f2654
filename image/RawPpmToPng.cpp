/*
 * Streams a raw PPM into a PNG, handing the writer rows as it asks for them. A file that shrank
 * mid-read makes the result a failure, and nullopt leaves the whole-file read to the caller.
 */
#include "image/InputFile.h"
#include "image/PngFile.h"
#include "image/RawPpmRows.h"
#include "image/RawPpmSave.h"

std::optional<WriteResult> SaveRawPpmAsPng(const std::string& path, const std::string& output,
                                           const SaveOptions& options, std::int64_t maxPixels)
{
    RawPpmRows ppm;
    if (!ppm.Open(path, maxPixels))
        return std::nullopt;
    const PngRowReader rows = [&](int first, int count, std::uint8_t* out) {
        // The PNG writer wants packed rows, so the stride is one row's bytes.
        return ppm.Read(out, ppm.RowBytes(), first, count);
    };
    const WriteResult result =
        WritePngFromRows(ppm.Layout().width, ppm.Layout().height, rows, output, options.pngEffort);
    if (ppm.CutShort())
        return WriteResult::Failure(CannotReadText(path, "the picture is cut short"));
    return result;
}
