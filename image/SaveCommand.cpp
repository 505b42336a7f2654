// `huelet save`: writes an image file exactly as the Save button does.
#include "image/SaveCommand.h"

#include "base/TerminalText.h"
#include "image/ImageFormat.h"
#include "image/InputImage.h"
#include "image/RawPpmSave.h"
#include "image/SaveArguments.h"

#include <cstdio>
#include <optional>
#include <string>

int RunSaveCommand(int argc, char** argv)
{
    SaveArguments options;
    if (!ParseSaveArguments(argc, argv, options))
        return SaveUsage();
    const std::string output = options.output;
    // The output's extension alone chooses the format.
    const ImageFormatEntry* format = FindImageFormat(FileExtension(output));
    if (!format) {
        std::fprintf(stderr, "huelet save: %s\n", UnknownImageFormatMessage(output).c_str());
        // An output type nobody can write is a wrong call, like a usage error.
        return 2;
    }
    // Only JPEG and PNG have writers that take rows as they are coded.
    const auto streamedSave = format->format == ImageFormat::Jpeg  ? SaveRawPpmAsJpeg
                              : format->format == ImageFormat::Png ? SaveRawPpmAsPng
                                                                   : nullptr;
    // nullopt means nothing was written and the input is not a raw PPM read by position, standard
    // input among them, so it falls through to reading the picture whole.
    if (streamedSave)
        if (const std::optional<WriteResult> streamed =
                streamedSave(options.input, output, options.save, options.maxPixels))
            return SaveExitStatus(*streamed);
    std::string reason;
    // Reading stops at the same pixel limit as the streamed path.
    const Raster image = ReadInputImage(options.input, &reason, options.maxPixels);
    if (image.IsNull()) {
        std::fprintf(stderr, "huelet save: %s\n", EscapeControlCharacters(reason).c_str());
        return 1;
    }
    return SaveExitStatus(SaveImage(image, output, options.save));
}
