// `huelet save` of a raw PPM file to JPEG, the common case of a script
// handing on a screen or a photograph: the JPEG writer and libjpeg alone,
// without the other codec libraries the image module loads. Anything else
// (other inputs, other formats) goes to the image module's `save`.
#include "app/CommandModules.h"
#include "image/ImageFormat.h"
#include "image/RawPpmSave.h"
#include "image/SaveArguments.h"

#include <optional>

HUELET_MODULE_ENTRY HueletRunQuickSave(int argc, char** argv)
{
    SaveArguments arguments;
    if (!ParseSaveArguments(argc, argv, arguments))
        return SaveUsage();
    const ImageFormatEntry* format = FindImageFormat(FileExtension(arguments.output));
    if (!format || format->format != ImageFormat::Jpeg)
        return kSaveElsewhere;
    const std::optional<WriteResult> saved =
        SaveRawPpmAsJpeg(arguments.input, arguments.output, arguments.save, arguments.maxPixels);
    return saved ? SaveExitStatus(*saved) : kSaveElsewhere;
}
