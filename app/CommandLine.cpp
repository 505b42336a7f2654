#include "app/Commands.h"
#include "capture/core/QuantizeCommand.h"
#include "app/SingleInstance.h"
#include "capture/core/SaveCommand.h"
#include "capture/ui/CaptureCommand.h"
#include "color/core/CodeCommand.h"
#include "color/ui/PickCommand.h"
#include "snapshot/ui/DeskIconsCommand.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QProcess>
#include <QThread>

#include <cstdio>
#include <cstring>

namespace {

// A capture without -o opens in the running program, which is started first
// when none runs.
int OpenInRunningProgram(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        std::fprintf(stderr, "huelet capture: cannot encode the picture\n");
        return 1;
    }
    SingleInstance instance(SingleInstance::DefaultName());
    if (instance.SendImage(png))
        return 0;
    if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), {})) {
        std::fprintf(stderr, "huelet capture: cannot start Huelet\n");
        return 1;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        QThread::msleep(100);
        if (instance.SendImage(png))
            return 0;
    }
    std::fprintf(stderr, "huelet capture: Huelet did not answer\n");
    return 1;
}

int RunCapture(int argc, char** argv) { return RunCaptureCommand(argc, argv, OpenInRunningProgram); }

struct Subcommand {
    const char* name;
    int (*run)(int argc, char** argv);
    const char* usage;
};

constexpr Subcommand kSubcommands[] = {
    {"code", RunCodeCommand, "code [--style rgb|c|delphi|hsi|cmy|hex|all] COLOR...|-"},
    {"pick", RunPickCommand, "pick [--style rgb|c|delphi|hsi|cmy|hex|all]"},
    {"save", RunSaveCommand, "save [--quality N] [--progressive] INPUT OUTPUT"},
    {"quantize", RunQuantizeCommand, "quantize INPUT"},
    {"capture", RunCapture, "capture full|region|window [-o FILE|-] [--quality N] [--progressive]"},
    {"desktop-icons", RunDeskIconsCommand, "desktop-icons save|restore|list [FILE]"},
};

void PrintHelp(std::FILE* out)
{
    std::fprintf(out, "Usage: huelet            start the colour toolbox\n");
    for (const auto& sub : kSubcommands)
        std::fprintf(out, "       huelet %s\n", sub.usage);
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
