#pragma once
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

// Real input and clipboard reads through other processes, while this
// process keeps serving its own events (it owns the clipboard it is asked for).
inline void Serve(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

inline bool ServeUntil(const std::function<bool()>& done, int ms = 3000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Runs `program` to its end while serving events; its standard output.
inline QByteArray RunTool(const QString& program, const QStringList& args)
{
    QProcess process;
    process.start(program, args);
    ServeUntil([&] { return process.state() == QProcess::NotRunning; }, 5000);
    return process.readAllStandardOutput();
}

// Input from another process arrives when it arrives: wait up to 2 s for
// `cond` instead of guessing how long it takes on a loaded machine.
#define EXPECT_SOON(cond) EXPECT_TRUE(ServeUntil([&] { return static_cast<bool>(cond); }, 2000)) << #cond

inline void Xdotool(const QStringList& args)
{
    RunTool(QStringLiteral("xdotool"), args);
    Serve(80);
}

inline QByteArray ClipboardFromOtherProcess()
{
    return RunTool(QStringLiteral("xclip"), {"-o", "-selection", "clipboard"});
}
