// The desktop program and `huelet pick`: everything that needs Qt Widgets and
// X11, loaded by the `huelet` front only for them.
#include "app/CommandModules.h"
#include "app/Commands.h"
#include "app/SingleInstance.h"
#include "capture/ui/CaptureCommand.h"
#include "color/ui/PickCommand.h"
#include "platform/DesktopSession.h"
#include "snapshot/ui/DeskIconsCommand.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QThread>

#include <cstdio>

// The GUI starts only where CheckDesktopSession approves; otherwise the status is 1.
HUELET_MODULE_ENTRY HueletRunGui(int argc, char** argv)
{
    if (!CheckDesktopSession("huelet"))
        return 1;
    return RunGui(argc, argv);
}

HUELET_MODULE_ENTRY HueletRunPick(int argc, char** argv)
{
    if (!CheckDesktopSession("huelet pick"))
        return 1;
    return RunPickCommand(argc, argv);
}

namespace {

// A capture without -o opens in the running program, which is started first
// when none runs.
int OpenInRunningProgram(const QImage& image)
{
    // The picture travels to the running program as PNG bytes built in memory.
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        std::fprintf(stderr, "huelet capture: cannot encode the picture\n");
        return 1;
    }
    using Delivery = SingleInstance::Delivery;
    // Each SendImage offers the picture to the instance named by DefaultName; Delivered, Refused
    // and NoInstance lead to the three paths below.
    SingleInstance instance(SingleInstance::DefaultName());
    Delivery delivery = instance.SendImage(png);
    if (delivery == Delivery::Refused) {
        std::fprintf(stderr, "huelet capture: the running Huelet did not take the picture\n");
        return 1;
    }
    if (delivery == Delivery::Delivered)
        return 0;
    // No instance answered: a new program is started, detached and without arguments, so it
    // outlives this command.
    if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), {})) {
        std::fprintf(stderr, "huelet capture: cannot start Huelet\n");
        return 1;
    }
    // The picture is then offered again every 100 ms, at most 100 times (about ten seconds), while
    // no instance listens; Refused also ends the wait and counts as no answer.
    for (int attempt = 0; attempt < 100 && delivery == Delivery::NoInstance; ++attempt) {
        QThread::msleep(100);
        delivery = instance.SendImage(png);
    }
    if (delivery == Delivery::Delivered)
        return 0;
    std::fprintf(stderr, "huelet capture: Huelet did not answer\n");
    return 1;
}

}  // namespace

HUELET_MODULE_ENTRY HueletRunCapture(int argc, char** argv)
{
    if (!CheckDesktopSession("huelet capture"))
        return 1;
    return RunCaptureCommand(argc, argv, OpenInRunningProgram);
}

// Unlike the other entries here, desktop-icons runs without the desktop session check.
HUELET_MODULE_ENTRY HueletRunDeskIcons(int argc, char** argv)
{
    return RunDeskIconsCommand(argc, argv);
}
