// `huelet save`: writes an image file exactly as the Save button does.
#include "capture/core/SaveCommand.h"
#include "capture/core/BitmapFile.h"
#include "capture/core/ImageFile.h"
#include "capture/core/ImageFormat.h"
#include "capture/core/InputImage.h"
#include "capture/core/JpegFile.h"

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// input and output point into argv and are never copied.
struct SaveOptions {
    int quality = 100;  // the JPEG options dialog's start values
    bool progressive = false;
    const char* input = nullptr;
    const char* output = nullptr;
};

int Usage()
{
    std::fprintf(stderr, "usage: huelet save [--quality N] [--progressive] INPUT OUTPUT\n");
    return 2;
}

// Only plain decimal digits, not empty, no sign. The check inside the loop stops before overflow:
// "1000" reaches 1000 and fails the final check, while "10000" fails at its fifth digit because
// 1000 > 100.
std::optional<int> ParseQuality(const char* text)
{
    int value = 0;
    if (!*text)
        return std::nullopt;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9' || value > 100)
            return std::nullopt;
        value = value * 10 + (*p - '0');
    }
    if (value > 100)
        return std::nullopt;
    return value;
}

bool ParseArguments(int argc, char** argv, SaveOptions& options)
{
    bool optionsDone = false;
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        // After "--" every argument is positional, even one starting with a dash.
        if (!optionsDone && std::strcmp(arg, "--") == 0) {
            optionsDone = true;
        } else if (!optionsDone && std::strcmp(arg, "--progressive") == 0) {
            options.progressive = true;
        } else if (!optionsDone && std::strcmp(arg, "--quality") == 0 && i + 1 < argc) {
            const auto quality = ParseQuality(argv[++i]);
            if (!quality) {
                std::fprintf(stderr, "huelet save: quality must be 0 to 100: '%s'\n", argv[i]);
                return false;
            }
            options.quality = *quality;
        } else if (!optionsDone && arg[0] == '-' && arg[1] != '\0') {
            std::fprintf(stderr, "huelet save: unknown option '%s'\n", arg);
            return false;
        } else if (!options.input) {
            options.input = arg;
        } else if (!options.output) {
            options.output = arg;
        } else {
            // A third file name is bad usage.
            return false;
        }
    }
    // Output is only set after input, so true means both were named.
    return options.output != nullptr;
}

WriteResult SaveAs(const QImage& image, const ImageFormatEntry& format, const QString& path,
                   const SaveOptions& options)
{
    // BMP and JPEG bypass ImageFile. JPEG uses the parsed quality and progressive flag. GIF must
    // first be reduced to 256 colours or the save fails with a reason.
    if (format.format == ImageFormat::Bmp)
        return WriteBitmapFile(image, path);
    // ImageFile's writer, minus ImageFile's widening of 24-bit rows to 32: the
    // coded file is the same either way.
    if (format.format == ImageFormat::Jpeg)
        return WriteJpegFile(image, path, {options.quality, options.progressive});
    ImageFile file(image);
    if (format.format == ImageFormat::Gif && !ReduceForGif(file)) {
        return WriteResult::Failure(QStringLiteral("cannot reduce the image to 256 colours"));
    }
    return file.Save(path, format.code);
}

}  // namespace

int RunSaveCommand(int argc, char** argv)
{
    SaveOptions options;
    if (!ParseArguments(argc, argv, options))
        return Usage();
    const QString output = QString::fromLocal8Bit(options.output);
    // The format comes from the output's extension before the input is read, so an unknown
    // extension exits 2 without opening the input. Read and write failures exit 1.
    const ImageFormatEntry* format = FindImageFormat(FileExtension(output));
    if (!format) {
        std::fprintf(stderr, "Unknown Image Format.\n");
        return 2;
    }
    QString reason;
    const QImage image = ReadInputImage(QString::fromLocal8Bit(options.input), &reason);
    if (image.isNull()) {
        std::fprintf(stderr, "huelet save: %s\n", qPrintable(reason));
        return 1;
    }
    const WriteResult result = SaveAs(image, *format, output, options);
    if (!result) {
        std::fprintf(stderr, "huelet save: %s\n", qPrintable(result.reason));
        return 1;
    }
    return 0;
}
