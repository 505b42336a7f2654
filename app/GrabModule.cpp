// `huelet capture full -o` on plain X11: the screen read with Xlib alone and
// written by image/'s writers, with neither Qt nor the desktop module
// loaded. Everything else (other sessions, errors to explain) goes to the
// desktop module's `capture`, which writes the same file.
#include "app/CommandModules.h"
#include "base/TerminalText.h"
#include "capture/core/CaptureArguments.h"
#include "image/ImageFormat.h"
#include "platform/X11FullGrab.h"

#include <cstdio>
#include <cstring>
#include <string>

HUELET_MODULE_ENTRY HueletRunQuickCapture(int argc, char** argv)
{
    CaptureArguments arguments;
    if (!ParseCaptureArguments(argc, argv, arguments) || arguments.mode != CaptureMode::Full ||
        !arguments.output)
        return kCaptureElsewhere;
    const bool toStandardOutput = std::strcmp(arguments.output, "-") == 0;
    // PNG alone: the other writers want the fourth byte of each pixel opaque.
    const ImageFormatEntry* format = FindImageFormat(FileExtension(arguments.output));
    if (!toStandardOutput && (!format || format->format != ImageFormat::Png))
        return kCaptureElsewhere;
    if (!PlainX11Session())
        return kCaptureElsewhere;
    const Raster picture = GrabX11Monitor(arguments.monitor);
    if (picture.IsNull())
        return kCaptureElsewhere;
    if (toStandardOutput) {
        std::fflush(stdout);
        if (!WritePngToStandardOutput(picture, arguments.save)) {
            std::fprintf(stderr, "huelet capture: cannot write the picture to standard output\n");
            return 1;
        }
        return 0;
    }
    const WriteResult result = SaveImage(picture, arguments.output, arguments.save);
    if (!result) {
        std::fprintf(stderr, "huelet capture: %s\n",
                     EscapeControlCharacters(result.reason).c_str());
        return 1;
    }
    return 0;
}
