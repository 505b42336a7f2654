/*
 * Reads the capture mode from the first argument, then options in any order; a repeated option
 * overrides the earlier one, and anything unrecognized, or an option missing its value, fails the
 * parse.
 */
#include "capture/core/CaptureArguments.h"

#include "base/CommandNumber.h"

#include <cstring>

bool ParseCaptureArguments(int argc, char** argv, CaptureArguments& arguments)
{
    // Set before any check, so even a rejected parse leaves quick PNG effort in the options.
    arguments.save.pngEffort = PngEffort::Quick;
    if (argc < 1)
        return false;
    const char* mode = argv[0];
    if (std::strcmp(mode, "full") == 0)
        arguments.mode = CaptureMode::Full;
    else if (std::strcmp(mode, "region") == 0)
        arguments.mode = CaptureMode::Region;
    else if (std::strcmp(mode, "window") == 0)
        arguments.mode = CaptureMode::Window;
    else
        return false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "-o") == 0 && i + 1 < argc) {
            arguments.output = argv[++i];
        } else if (std::strcmp(arg, "--quality") == 0 && i + 1 < argc) {
            const auto quality = ParseCommandNumber(argv[++i], 100);
            if (!quality)
                return false;
            arguments.save.jpegQuality = *quality;
        } else if (std::strcmp(arg, "--monitor") == 0 && i + 1 < argc &&
                   arguments.mode == CaptureMode::Full) {
            // --monitor matches only in full mode; in other modes it reaches the final else and
            // fails the parse.
            arguments.monitor = argv[++i];
        } else if (std::strcmp(arg, "--progressive") == 0) {
            arguments.save.progressive = true;
        } else {
            return false;
        }
    }
    return true;
}
