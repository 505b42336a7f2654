// `huelet pick`: the pick window for scripts. A left click prints the colour
// under the cursor as `huelet code` prints it (so do Return and Space, at the
// point the arrow keys moved); Esc or Stop Pick prints only that the pick was
// cancelled, on standard error.
#include "color/ui/PickCommand.h"
#include "color/core/CodeLine.h"
#include "color/ui/PickTarget.h"
#include "platform/DesktopPointerPick.h"
#include "platform/ScreenAccess.h"

#include <QApplication>

#include <cstdio>
#include <string>
#include <string_view>

#include <unistd.h>


int RunPickCommand(int argc, char** argv)
{
    CodeLineFormat options;
    for (int k = 0; k < argc; ++k) {
        const auto error = TakeLineFormatOption(argc, argv, k, options);
        if (!error) {
            std::fprintf(stderr, "Usage: huelet %s\n", PickCommandUsage().c_str());
            return 2;
        }
        if (!error->empty()) {
            std::fprintf(stderr, "huelet pick: %s\n", error->c_str());
            return 2;
        }
    }
    int qtArgc = 1;
    char* qtArgv[] = {const_cast<char*>("huelet"), nullptr};
    QApplication app(qtArgc, qtArgv);
    if (QGuiApplication::platformName() == QLatin1String("offscreen") || Screen().Size().isEmpty()) {
        const std::string problem = Screen().Problem();
        std::fprintf(stderr, "huelet pick: %s\n", problem.empty() ? "no screen to pick from" : problem.c_str());
        return 2;
    }
    // Someone at a terminal hears how to go on; a script reads only the code.
    if (isatty(STDERR_FILENO))
        std::fprintf(stderr, "huelet pick: click a point, or move it with the arrow keys and press Return; "
                             "Esc cancels\n");
    int status = 1;
    const auto cancelled = [&] {
        std::fprintf(stderr, "huelet pick: cancelled\n");
        app.quit();
    };
    const auto print = [&](QPoint point) {
        const std::string line = FormatCodeLine(Screen().Pixel(point.x(), point.y()), options);
        std::fprintf(stdout, "%s\n", line.c_str());
        std::fflush(stdout);
        status = 0;
        app.quit();
    };
    if (const auto overlay = Screen().MakePointerPick()) {
        QObject::connect(overlay.get(), &DesktopPointerPick::picked, &app, print);
        QObject::connect(overlay.get(), &DesktopPointerPick::stopped, &app, cancelled);
        if (!overlay->Start()) {
            std::fprintf(stderr, "huelet pick: this desktop lets no program follow the pointer over it "
                                 "(wlroots' layer shell)\n");
            return 2;
        }
        app.exec();
        return status;
    }
    PickTarget target;
    QObject::connect(&target, &PickTarget::picked, &app, print);
    QObject::connect(&target, &PickTarget::stopped, &app, cancelled);
    target.StartPick();
    app.exec();
    return status;
}
