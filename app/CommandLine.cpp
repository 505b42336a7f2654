#include "app/CommandModules.h"
#include "app/Commands.h"
#include "color/core/CodeCommand.h"
#include "color/core/CodeLine.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Subcommand {
    const char* name;
    int (*run)(int argc, char** argv);
    std::string (*usage)();
};

// `code` runs here; the others in the module that holds what they need.
int RunPick(int argc, char** argv) { return RunInModule(CommandModule::Desktop, kRunPickEntry, argc, argv); }
int RunSave(int argc, char** argv) { return RunInModule(CommandModule::Image, kRunSaveEntry, argc, argv); }
int RunQuantize(int argc, char** argv)
{
    return RunInModule(CommandModule::Image, kRunQuantizeEntry, argc, argv);
}
int RunCapture(int argc, char** argv)
{
    return RunInModule(CommandModule::Desktop, kRunCaptureEntry, argc, argv);
}

std::string SaveCommandUsage() { return "save [--quality N] [--progressive] INPUT OUTPUT"; }
std::string QuantizeCommandUsage() { return "quantize INPUT"; }
std::string CaptureCommandUsage()
{
    return "capture full|region|window [-o FILE|-] [--quality N] [--progressive]";
}

constexpr Subcommand kSubcommands[] = {
    {"code", RunCodeCommand, CodeCommandUsage},
    {"pick", RunPick, PickCommandUsage},
    {"save", RunSave, SaveCommandUsage},
    {"quantize", RunQuantize, QuantizeCommandUsage},
    {"capture", RunCapture, CaptureCommandUsage},
};

void PrintHelp(std::FILE* out)
{
    std::fprintf(out, "Usage: huelet            start the colour toolbox\n");
    for (const auto& sub : kSubcommands)
        std::fprintf(out, "       huelet %s\n", sub.usage().c_str());
    std::fprintf(out,
                 "       huelet --help | --version\n\n"
                 "COLOR is RRGGBB, #RRGGBB or R,G,B; '-' reads one colour a line from standard input.\n");
}

}  // namespace

int RunCommandLine(int argc, char** argv)
{
    const char* first = argv[1];
    if (std::strcmp(first, "--help") == 0 || std::strcmp(first, "-h") == 0) {
        PrintHelp(stdout);
        return 0;
    }
    if (std::strcmp(first, "--version") == 0) {
        std::printf("Huelet Version %s\n", HUELET_VERSION);
        return 0;
    }
    for (const auto& sub : kSubcommands)
        if (std::strcmp(first, sub.name) == 0)
            return sub.run(argc - 2, argv + 2);
    std::fprintf(stderr, "huelet: unknown command '%s'\n", first);
    PrintHelp(stderr);
    return 2;
}
