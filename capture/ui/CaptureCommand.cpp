// `huelet capture`: the three captures for scripts and desktop key bindings.
#include "capture/ui/CaptureCommand.h"

#include "base/TerminalText.h"
#include "capture/core/CaptureArguments.h"
#include "capture/core/ImageRaster.h"
#include "capture/ui/CaptureAreaDialog.h"
#include "capture/ui/WindowCaptureButton.h"
#include "color/ui/PickTarget.h"
#include "image/ImageFormat.h"
#include "platform/ScreenAccess.h"
#include "platform/WindowSystem.h"

#include <QApplication>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include <unistd.h>

namespace {

int Usage()
{
    std::fprintf(stderr, "Usage: huelet %s\n", kCaptureCommandUsage);
    return 2;
}

// The monitor named `monitor` ("all": the whole desktop, gaps black; null:
// the primary one), in device pixels; nullopt when no monitor has that name.
std::optional<QRect> FullCaptureRect(const char* monitor)
{
    const ScreenLayout layout = CurrentScreenLayout();
    if (!monitor)
        return layout.Primary();
    if (std::strcmp(monitor, "all") == 0)
        return layout.Desktop();
    if (const MonitorInfo* m = layout.Find(monitor))
        return m->device;
    // Both the requested name and the list of every monitor's name are passed through
    // EscapeControlCharacters before printing.
    std::string names;
    for (const MonitorInfo& m : layout.Monitors())
        names += (names.empty() ? "" : ", ") + m.name;
    std::fprintf(stderr, "huelet capture: no monitor named '%s' (monitors: %s, or all)\n",
                 EscapeControlCharacters(monitor).c_str(), EscapeControlCharacters(names).c_str());
    return std::nullopt;
}

QImage CaptureRegion()
{
    QImage image;
    CaptureAreaDialog area;
    area.SetDestination(&image);
    // Only an accepted dialog yields a picture. It is still null when the region had no width or
    // height, and the caller treats that as a cancel.
    if (area.exec() != QDialog::Accepted)
        return {};
    return image;
}

QImage CaptureWindow()
{
    // Prompts only when stderr is a terminal.
    if (isatty(STDERR_FILENO))
        std::fprintf(
            stderr, "huelet capture: waiting for a click on the window to capture (Esc cancels)\n");
    PickTarget target;
    QImage image;
    // The window under the pointer carries the button's inverted frame.
    QRect outlined;
    // Inverting an outline twice restores the screen, so the lambda remembers the rectangle it
    // framed and inverts it again before framing a new one. The same rectangle twice does nothing,
    // so the frame does not blink out; an empty one only erases.
    const auto outline = [&](const QRect& rect) {
        if (rect == outlined)
            return;
        if (!outlined.isEmpty())
            Screen().InvertOutline(outlined,
                                   WindowCaptureButton::kFrameWidth);  // drawn twice: gone
        outlined = rect;
        if (!outlined.isEmpty())
            Screen().InvertOutline(outlined, WindowCaptureButton::kFrameWidth);
        Screen().Flush();
    };
    QObject::connect(&target, &PickTarget::pickPoint, &target, [&](QPoint point) {
        // The pick window's own id is excluded so the lookup finds the window beneath the pointer.
        const auto window = Screen().WindowAt(point, {target.winId()});
        outline(window ? window->rect : QRect());
    });
    QObject::connect(&target, &PickTarget::picked, &target, [&](QPoint point) {
        outline({});  // the frame goes before the copy, so it never shows in it
        if (const auto window = Screen().WindowAt(point, {target.winId()})) {
            Pause(0);  // the pick window is gone before the copy
            image = Screen().Grab(window->rect);
        }
        // quit ends the event loop run at 747; stopped does the same and leaves the image null.
        qApp->quit();
    });
    QObject::connect(&target, &PickTarget::stopped, &target, [&] {
        outline({});
        qApp->quit();
    });
    target.StartPick();
    // Blocks until picked or stopped quits. image stays null when cancelled or when no window was
    // under the pointer.
    qApp->exec();
    return image;
}

int WriteOutput(const QImage& image, const CaptureArguments& options)
{
    if (std::strcmp(options.output, "-") == 0) {
        // The writer of `-o FILE.png`: the same picture makes the same bytes.
        std::fflush(stdout);
        if (!WritePngToStandardOutput(RasterOfImage(image), options.save)) {
            std::fprintf(stderr, "huelet capture: cannot write the picture to standard output\n");
            return 1;
        }
        return 0;
    }
    const QString path = QString::fromLocal8Bit(options.output);
    const ImageFormatEntry* format = FindImageFormat(FileExtension(options.output));
    if (!format) {
        std::fprintf(stderr, "huelet capture: %s\n",
                     UnknownImageFormatMessage(options.output).c_str());
        return 2;
    }
    const ImageSaveResult result = SaveQImage(image, path, options.save);
    if (!result) {
        // The writer's reason has its control characters escaped before it reaches the terminal.
        std::fprintf(stderr, "huelet capture: %s\n",
                     EscapeControlCharacters(result.reason.toLocal8Bit().toStdString()).c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int RunCaptureCommand(int argc, char** argv, const CaptureHandOver& openElsewhere)
{
    CaptureArguments options;
    if (!ParseCaptureArguments(argc, argv, options))
        return Usage();
    // The format is checked before Qt starts or anything is captured, so a bad extension fails at
    // once, not after the user has picked a region or window. "-" needs no extension.
    if (options.output && std::strcmp(options.output, "-") != 0 &&
        !FindImageFormat(FileExtension(options.output))) {
        std::fprintf(stderr, "huelet capture: %s\n",
                     UnknownImageFormatMessage(options.output).c_str());
        return 2;
    }
    // Qt sees only a program name, never the capture options. Qt keeps argc by reference, and
    // qtArgc, a local here, outlives app.
    int qtArgc = 1;
    char* qtArgv[] = {const_cast<char*>("huelet"), nullptr};
    QApplication app(qtArgc, qtArgv);
    // Prints the screen's own problem text when it has one, or a fixed message otherwise, and
    // exits 1.
    if (!Windowing().ShowsWindows() || Screen().Size().isEmpty()) {
        const std::string problem = Screen().Problem();
        std::fprintf(stderr, "huelet capture: %s\n",
                     problem.empty() ? "no screen to capture" : problem.c_str());
        return 1;
    }
    if (options.mode == CaptureMode::Window) {
        if (const std::string problem = Screen().WindowPlacesProblem(); !problem.empty()) {
            std::fprintf(stderr, "huelet capture: %s\n", problem.c_str());
            return 1;
        }
    }
    std::optional<QRect> full;
    // FullCaptureRect has already reported the unknown name; it exits 2 as bad usage.
    if (options.mode == CaptureMode::Full && !(full = FullCaptureRect(options.monitor)))
        return 2;
    const QImage image = options.mode == CaptureMode::Full     ? Screen().Grab(*full)
                         : options.mode == CaptureMode::Region ? CaptureRegion()
                                                               : CaptureWindow();
    // A null or empty picture from any mode counts as cancelled.
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        std::fprintf(stderr, "huelet capture: cancelled, nothing captured\n");
        return 1;
    }
    if (options.output)
        return WriteOutput(image, options);
    // Without -o the picture goes to openElsewhere and its status is returned; with no handler it
    // exits 1.
    if (!openElsewhere) {
        std::fprintf(stderr, "huelet capture: no running Huelet to open the picture in\n");
        return 1;
    }
    return openElsewhere(image);
}
