// `huelet save`: writes an image file exactly as the Save button does.
#include "image/SaveCommand.h"

#include "base/CommandNumber.h"
#include "base/TerminalText.h"
#include "image/ImageFormat.h"
#include "image/InputImage.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace {

struct CommandOptions {
    SaveOptions save;
    std::int64_t maxPixels = kDefaultMaxPixels;
    const char* input = nullptr;
    const char* output = nullptr;
};

int Usage()
{
    std::fprintf(stderr, "Usage: huelet %s\nINPUT '-' is standard input.\n", kSaveCommandUsage);
    return 2;
}

constexpr int kMostMegapixels = 100000;

bool ParseArguments(int argc, char** argv, CommandOptions& options)
{
    bool optionsDone = false;
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        if (!optionsDone && std::strcmp(arg, "--") == 0) {
            optionsDone = true;
        } else if (!optionsDone && std::strcmp(arg, "--progressive") == 0) {
            options.save.progressive = true;
        } else if (!optionsDone && std::strcmp(arg, "--quality") == 0 && i + 1 < argc) {
            const auto quality = ParseCommandNumber(argv[++i], 100);
            if (!quality) {
                std::fprintf(stderr, "huelet save: quality must be 0 to 100: '%s'\n",
                             EscapeControlCharacters(argv[i]).c_str());
                return false;
            }
            options.save.jpegQuality = *quality;
        } else if (!optionsDone && std::strcmp(arg, "--max-megapixels") == 0 && i + 1 < argc) {
            const auto megapixels = ParseCommandNumber(argv[++i], kMostMegapixels);
            if (!megapixels || *megapixels == 0) {
                std::fprintf(stderr, "huelet save: megapixels must be 1 to %d: '%s'\n",
                             kMostMegapixels, EscapeControlCharacters(argv[i]).c_str());
                return false;
            }
            options.maxPixels = std::int64_t(*megapixels) * 1000000;
        } else if (!optionsDone && arg[0] == '-' && arg[1] != '\0') {
            std::fprintf(stderr, "huelet save: unknown option '%s'\n",
                         EscapeControlCharacters(arg).c_str());
            return false;
        } else if (!options.input) {
            options.input = arg;
        } else if (!options.output) {
            options.output = arg;
        } else {
            return false;
        }
    }
    return options.output != nullptr;
}

}  // namespace

int RunSaveCommand(int argc, char** argv)
{
    CommandOptions options;
    if (!ParseArguments(argc, argv, options))
        return Usage();
    const std::string output = options.output;
    const ImageFormatEntry* format = FindImageFormat(FileExtension(output));
    if (!format) {
        std::fprintf(stderr, "huelet save: %s\n", UnknownImageFormatMessage(output).c_str());
        return 2;
    }
    const auto streamedSave = format->format == ImageFormat::Jpeg  ? SaveRawPpmAsJpeg
                              : format->format == ImageFormat::Png ? SaveRawPpmAsPng
                                                                   : nullptr;
    if (streamedSave)
        if (const std::optional<WriteResult> streamed =
                streamedSave(options.input, output, options.save, options.maxPixels)) {
            if (!*streamed) {
                std::fprintf(stderr, "huelet save: %s\n",
                             EscapeControlCharacters(streamed->reason).c_str());
                return 1;
            }
            return 0;
        }
    std::string reason;
    const Raster image = ReadInputImage(options.input, &reason, options.maxPixels);
    if (image.IsNull()) {
        std::fprintf(stderr, "huelet save: %s\n", EscapeControlCharacters(reason).c_str());
        return 1;
    }
    const WriteResult result = SaveImage(image, output, options.save);
    if (!result) {
        std::fprintf(stderr, "huelet save: %s\n", EscapeControlCharacters(result.reason).c_str());
        return 1;
    }
    return 0;
}
