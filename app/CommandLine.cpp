#include "app/CommandModules.h"
#include "app/Commands.h"
#include "base/TerminalText.h"
#include "color/core/CodeCommand.h"
#include "color/core/CodeLine.h"
#include "capture/ui/CaptureCommand.h"
#include "color/core/ContrastCommand.h"
#include "color/core/HistoryCommand.h"
#include "image/ImageFormat.h"
#include "image/QuantizeCommand.h"
#include "image/SaveCommand.h"
#include "snapshot/ui/DeskIconsCommand.h"

#include <cctype>
#include <cerrno>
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
int RunPick(int argc, char** argv)
{
    return RunInModule(CommandModule::Desktop, kRunPickEntry, argc, argv);
}
// A save that may write a JPEG tries the small JPEG module first: for a PPM
// file it needs libjpeg alone; anything else it leaves to the image module.
int RunSave(int argc, char** argv)
{
    for (int i = 0; i < argc; ++i) {
        const ImageFormatEntry* format = FindImageFormat(FileExtension(argv[i]));
        if (format && format->format == ImageFormat::Jpeg) {
            const int status = RunInModule(CommandModule::Jpeg, kRunQuickSaveEntry, argc, argv);
            if (status != kSaveElsewhere)
                return status;
            break;
        }
    }
    return RunInModule(CommandModule::Image, kRunSaveEntry, argc, argv);
}
int RunQuantize(int argc, char** argv)
{
    return RunInModule(CommandModule::Image, kRunQuantizeEntry, argc, argv);
}
int RunHistory(int argc, char** argv)
{
    return RunInModule(CommandModule::History, kRunHistoryEntry, argc, argv);
}
// A whole-screen capture to a file is answered by the small grab module
// where the session allows (plain X11), else by the desktop module.
int RunCapture(int argc, char** argv)
{
    if (argc >= 1 && std::strcmp(argv[0], "full") == 0) {
        const int status = RunInModule(CommandModule::Grab, kRunQuickCaptureEntry, argc, argv);
        if (status != kCaptureElsewhere)
            return status;
    }
    return RunInModule(CommandModule::Desktop, kRunCaptureEntry, argc, argv);
}
int RunDeskIcons(int argc, char** argv)
{
    return RunInModule(CommandModule::Desktop, kRunDeskIconsEntry, argc, argv);
}

// The modules' usage lines are plain texts in their headers: the front
// links none of their code.
std::string SaveCommandUsage() { return kSaveCommandUsage; }
std::string QuantizeCommandUsage() { return kQuantizeCommandUsage; }
std::string CaptureCommandUsage() { return kCaptureCommandUsage; }
std::string DeskIconsCommandUsage() { return kDeskIconsCommandUsage; }
std::string HistoryCommandUsage() { return kHistoryCommandUsage; }

constexpr Subcommand kSubcommands[] = {
    {"code", RunCodeCommand, CodeCommandUsage},
    {"pick", RunPick, PickCommandUsage},
    {"contrast", RunContrastCommand, ContrastCommandUsage},
    {"history", RunHistory, HistoryCommandUsage},
    {"save", RunSave, SaveCommandUsage},
    {"quantize", RunQuantize, QuantizeCommandUsage},
    {"capture", RunCapture, CaptureCommandUsage},
    {"desktop-icons", RunDeskIcons, DeskIconsCommandUsage},
};

void PrintHelp(std::FILE* out)
{
    std::fprintf(out, "Usage: huelet            start the colour toolbox\n");
    for (const auto& sub : kSubcommands)
        std::fprintf(out, "       huelet %s\n", sub.usage().c_str());
    std::fprintf(
        out,
        "       huelet --help | --version\n\n"
        "COLOR is RRGGBB, #RRGGBB or R,G,B; '-' reads one colour a line from standard input.\n"
        "--style takes one name or a comma list (fields tab-separated); 'all' is the hex code and\n"
        "the five styles rgb to cmy. --format TEMPLATE writes TEMPLATE with each {field} replaced\n"
        "('{{' and '}}' for braces): any --style name, or one channel:\n  %s\n"
        "contrast prints the WCAG 2.x ratio and the levels passed; its exit status is 0 when the\n"
        "pair passes AA, 1 when not.\n"
        "Exit status: 0 done, 1 bad data or a failure, 2 wrong usage.\n",
        CodeTemplateFieldNames("\n  ").c_str());
}

// Output that never arrived is a failure, as for any tool (> /dev/full).
int CheckedExit(int status)
{
    errno = 0;
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return status;
    // The C library's text in the lower case of our messages, without Qt:
    // the front loads none.
    std::string why = errno != 0 ? std::strerror(errno) : "write error";
    if (why.size() > 1 && std::islower(static_cast<unsigned char>(why[1])))
        why[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(why[0])));
    std::fprintf(stderr, "huelet: cannot write to standard output: %s\n", why.c_str());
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
    std::fprintf(stderr, "huelet: unknown command '%s'\n", EscapeControlCharacters(first).c_str());
    PrintHelp(stderr);
    return 2;
}
