#include "app/Commands.h"
#include "base/ErrorText.h"
#include "capture/core/QuantizeCommand.h"
#include "capture/core/SaveCommand.h"
#include "color/core/CodeCommand.h"
#include "color/ui/PickCommand.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

struct Subcommand {
    const char* name;
    int (*run)(int argc, char** argv);
    const char* usage;
};

constexpr Subcommand kSubcommands[] = {
    {"code", RunCodeCommand, "code [--style rgb|c|delphi|hsi|cmy|hex|all] COLOR...|-"},
    {"pick", RunPickCommand, "pick [--style rgb|c|delphi|hsi|cmy|hex|all]"},
    {"save", RunSaveCommand, "save [--quality N] [--progressive] [--max-megapixels N] INPUT|- OUTPUT"},
    {"quantize", RunQuantizeCommand, "quantize INPUT"},
};

void PrintHelp(std::FILE* out)
{
    std::fprintf(out, "Usage: huelet            start the colour toolbox\n");
    for (const auto& sub : kSubcommands)
        std::fprintf(out, "       huelet %s\n", sub.usage);
    std::fprintf(out,
                 "       huelet --help | --version\n\n"
                 "COLOR is RRGGBB, #RRGGBB or R,G,B; '-' reads one colour a line from standard input.\n"
                 "Exit status: 0 done, 1 bad data or a failure, 2 wrong usage.\n");
}

// Output that never arrived is a failure, as for any tool (> /dev/full).
int CheckedExit(int status)
{
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return status;
    std::fprintf(stderr, "huelet: cannot write to standard output: %s\n",
                 errno != 0 ? qPrintable(ErrorText(errno)) : "write error");
    return 1;
}

}  // namespace

int RunCommandLine(int argc, char** argv)
{
    const char* first = argv[1];
    if (std::strcmp(first, "--help") == 0 || std::strcmp(first, "-h") == 0) {
        PrintHelp(stdout);
        return CheckedExit(0);
    }
    if (std::strcmp(first, "--version") == 0) {
        std::printf("Huelet Version %s\n", HUELET_VERSION);
        return CheckedExit(0);
    }
    for (const auto& sub : kSubcommands)
        if (std::strcmp(first, sub.name) == 0)
            return CheckedExit(sub.run(argc - 2, argv + 2));
    std::fprintf(stderr, "huelet: unknown command '%s'\n", first);
    PrintHelp(stderr);
    return 2;
}
