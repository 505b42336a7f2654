#pragma once
// What the capture display tests share: running a program while serving
// events, screenshots on request, and the fixture that collects the capture
// messages and closes the image windows a test leaves.
#include "capture/ui/CaptureImageDialog.h"
#include "capture/ui/CaptureMessage.h"
#include "capture/ui/CapturePanel.h"
#include "platform/ScreenAccess.h"
#include "support/Waiting.h"
#include "support/XEventMark.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>

// Input through xdotool; returns once this process has handled it.
inline void Xdo(const QStringList& args)
{
    QProcess::execute(QStringLiteral("xdotool"), args);
    ServeXEventsSoFar();
}

inline QString N(int v) { return QString::number(v); }

// A program run to its end while this process keeps serving its events.
struct RunResult {
    int status = -1;
    QByteArray out;
    QByteArray err;
};
inline RunResult RunServing(const QString& program, const QStringList& args,
                            const std::function<void()>& meanwhile = {}, int ms = 20000)
{
    QProcess process;
    process.start(program, args);
    WaitUntil(
        [&] {
            if (meanwhile)
                meanwhile();
            return process.state() == QProcess::NotRunning;
        },
        ms);
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), process.readAllStandardError()};
}

inline QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

// Waits until the screen shows `picture` with its top-left at `at`: its
// window is mapped and painted.
inline bool WaitUntilOnScreen(const QImage& picture, QPoint at, int ms = 3000)
{
    const QImage want = Rgb(picture);
    return WaitUntil([&] { return Rgb(Screen().Grab(QRect(at, picture.size()))) == want; }, ms);
}

// Waits until `rect` of the screen has stayed the same for `quiet` ms:
// windows of other tests have gone, the window manager has repainted.
inline bool WaitUntilStill(const QRect& rect, int quiet = 300, int ms = 8000)
{
    QImage before = Screen().Grab(rect);
    QElapsedTimer since;
    since.start();
    return WaitUntil(
        [&] {
            QImage now = Screen().Grab(rect);
            if (now != before) {
                before = std::move(now);
                since.restart();
            }
            return since.elapsed() >= quiet;
        },
        ms);
}

// Waits until the window manager has mapped `widget`'s window.
inline bool WaitUntilExposed(QWidget& widget)
{
    return WaitUntil([&] { return widget.windowHandle() && widget.windowHandle()->isExposed(); });
}

// Where screenshots go when the person running the tests asks for them.
inline void Shot(const char* name)
{
    const QString dir = qEnvironmentVariable("HUELET_SHOT_DIR");
    if (!dir.isEmpty())
        Screen()
            .Grab(QRect(QPoint(0, 0), Screen().Size()))
            .save(dir + QLatin1Char('/') + QLatin1String(name));
}

class CaptureDisplay : public testing::Test {
protected:
    void SetUp() override
    {
        SetCaptureMessageSink([this](const QString& text, const QString& caption) {
            messages << caption + "|" + text;
        });
    }
    void TearDown() override
    {
        SetCaptureMessageSink({});
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<CaptureImageDialog*>(w))
                delete w;
    }
    QStringList messages;
};

// A main window stand-in holding the panel.
struct PanelHost {
    QWidget main;
    CapturePanel* panel;
    explicit PanelHost(QPoint at) : panel(new CapturePanel(&main, &main))
    {
        main.setWindowTitle(QStringLiteral("capture panel host"));
        main.setGeometry(QRect(at, QSize(225, 200)));
        main.show();
    }
};
