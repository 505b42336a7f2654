// `huelet pick`: the pick window for scripts. A left click prints the colour
// under the cursor as `huelet code` prints it, and puts it in the colour
// history (so do Return and Space, at the point the arrow keys moved); Esc or
// Stop Pick prints only that the pick was cancelled, on standard error.
#include "color/ui/PickCommand.h"
#include "color/core/CodeLine.h"
#include "color/core/PickSettings.h"
#include "color/core/SampleArea.h"
#include "color/ui/PickCard.h"
#include "color/ui/PickTarget.h"
#include "color/ui/ScreenSample.h"
#include "platform/DesktopPointerPick.h"
#include "platform/ScreenAccess.h"
#include "platform/WindowSystem.h"
#include "settings/DataDirectory.h"

#include <QApplication>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include <unistd.h>

namespace {

// The N of "--average N" or "--average=N" at argv[k] (k then points at the
// last argument taken): the size, or 0 when N is no sample size; nullopt
// when argv[k] is something else.
std::optional<int> TakeAverageOption(int argc, char** argv, int& k)
{
    const std::string_view arg = argv[k];
    if (arg == "--average")
        return k + 1 < argc ? ParseSampleSize(argv[++k]) : 0;
    if (arg.starts_with("--average="))
        return ParseSampleSize(arg.substr(10));
    return std::nullopt;
}

int Usage()
{
    std::fprintf(stderr, "Usage: huelet %s\n", PickCommandUsage().c_str());
    return 2;
}

}  // namespace

int RunPickCommand(int argc, char** argv)
{
    CodeLineFormat options;
    int average = 0;  // none asked for: the kept one
    for (int k = 0; k < argc; ++k) {
        if (const auto size = TakeAverageOption(argc, argv, k)) {
            if (*size == 0) {
                std::fprintf(stderr, "huelet pick: --average takes an odd number from 1 to 11\n");
                return 2;
            }
            average = *size;
            continue;
        }
        const auto error = TakeLineFormatOption(argc, argv, k, options);
        if (!error)
            return Usage();
        if (!error->empty()) {
            std::fprintf(stderr, "huelet pick: %s\n", error->c_str());
            return 2;
        }
    }
    int qtArgc = 1;
    char* qtArgv[] = {const_cast<char*>("huelet"), nullptr};
    QApplication app(qtArgc, qtArgv);
    if (!Windowing().ShowsWindows() || Screen().Size().isEmpty()) {
        const std::string problem = Screen().Problem();
        std::fprintf(stderr, "huelet pick: %s\n",
                     problem.empty() ? "no screen to pick from" : problem.c_str());
        return 1;
    }
    // Someone at a terminal hears how to go on; a script reads only the code.
    if (isatty(STDERR_FILENO))
        std::fprintf(stderr,
                     "huelet pick: click a point, or move it with the arrow keys and press Return; "
                     "Esc cancels\n");
    const QString settings = SettingsFilePath();
    int size = average != 0 ? average : LoadSampleSize(settings);
    int status = 1;
    const auto cancelled = [&] {
        std::fprintf(stderr, "huelet pick: cancelled\n");
        app.quit();
    };
    const auto print = [&](QPoint point) {
        const Color color =
            size == 1 ? Screen().Pixel(point.x(), point.y()) : ReadSampleColor(point, size);
        const std::string line = FormatCodeLine(color, options);
        std::fprintf(stdout, "%s\n", line.c_str());
        std::fflush(stdout);
        status = 0;
        if (!RecordColor(settings, color))
            std::fprintf(stderr, "huelet pick: cannot write the colour history to %s\n",
                         qPrintable(settings));
        app.quit();
    };
    if (const auto overlay = Screen().MakePointerPick()) {
        // The pointer is hidden over the overlay: the card shows where it is.
        new PickCard(*overlay);
        QObject::connect(overlay.get(), &DesktopPointerPick::picked, &app, print);
        QObject::connect(overlay.get(), &DesktopPointerPick::stopped, &app, cancelled);
        if (!overlay->Start()) {
            std::fprintf(stderr,
                         "huelet pick: this desktop lets no program follow the pointer over it "
                         "(wlroots' layer shell)\n");
            return 1;
        }
        app.exec();
        return status;
    }
    PickTarget target;
    target.SetSampleSize(size);
    // A size chosen in the menu is kept, as in the window.
    QObject::connect(&target, &PickTarget::sampleSizeChosen, &app, [&](int chosen) {
        size = chosen;
        SaveSampleSize(settings, chosen);
    });
    QObject::connect(&target, &PickTarget::picked, &app, print);
    QObject::connect(&target, &PickTarget::stopped, &app, cancelled);
    target.StartPick();
    app.exec();
    return status;
}
