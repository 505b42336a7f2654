/*
 * Reads the arguments of `huelet save` and turns a finished write into the command's exit status.
 * Each bad value or unknown option is named on standard error.
 */
#include "image/SaveArguments.h"

#include "base/CommandNumber.h"
#include "base/TerminalText.h"
#include "image/SaveCommand.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kMostMegapixels = 100000;

}  // namespace

int SaveUsage()
{
    std::fprintf(stderr, "Usage: huelet %s\nINPUT '-' is standard input.\n", kSaveCommandUsage);
    // 2 marks a wrong call, apart from 1 for a save that failed.
    return 2;
}

bool ParseSaveArguments(int argc, char** argv, SaveArguments& options)
{
    bool optionsDone = false;
    // Every argument is examined, since the caller passes only what follows the command's own
    // name.
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        // After `--`, every argument is a path, even one that starts with a dash.
        if (!optionsDone && std::strcmp(arg, "--") == 0) {
            optionsDone = true;
        } else if (!optionsDone && std::strcmp(arg, "--progressive") == 0) {
            options.save.progressive = true;
        } else if (!optionsDone && std::strcmp(arg, "--quality") == 0 && i + 1 < argc) {
            // Anything ParseCommandNumber rejects is reported with the 0 to 100 range.
            const auto quality = ParseCommandNumber(argv[++i], 100);
            if (!quality) {
                std::fprintf(stderr, "huelet save: quality must be 0 to 100: '%s'\n",
                             EscapeControlCharacters(argv[i]).c_str());
                return false;
            }
            options.save.jpegQuality = *quality;
        } else if (!optionsDone && std::strcmp(arg, "--max-megapixels") == 0 && i + 1 < argc) {
            const auto megapixels = ParseCommandNumber(argv[++i], kMostMegapixels);
            // Zero is refused here, since a limit of no pixels would make every save fail.
            if (!megapixels || *megapixels == 0) {
                std::fprintf(stderr, "huelet save: megapixels must be 1 to %d: '%s'\n",
                             kMostMegapixels, EscapeControlCharacters(argv[i]).c_str());
                return false;
            }
            // With at most 100000 megapixels the product stays at most 1e11, well inside 64 bits.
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
            // A third path is a wrong call, with no message of its own.
            return false;
        }
    }
    // An output is set only after an input, so this also means both paths were given.
    return options.output != nullptr;
}

int SaveExitStatus(const WriteResult& result)
{
    if (result)
        return 0;
    std::fprintf(stderr, "huelet save: %s\n", EscapeControlCharacters(result.reason).c_str());
    return 1;
}
