#pragma once
#include "support/Waiting.h"
#include "support/XEventMark.h"

#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

// Real input and clipboard reads through other processes, while this
// process keeps serving its own events (it owns the clipboard it is asked for).

// Runs `program` to its end while serving events; its standard output, and
// in `ok` whether it ran and ended with status 0.
inline QByteArray RunTool(const QString& program, const QStringList& args, bool* ok = nullptr)
{
    QProcess process;
    process.start(program, args);
    WaitUntil([&] { return process.state() == QProcess::NotRunning; }, 5000);
    if (ok)
        *ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return process.readAllStandardOutput();
}

// Mouse and keyboard input through xdotool; returns once this process has
// handled the input (callers then wait for what it makes other processes do).
inline void Xdotool(const QStringList& args)
{
    bool ok = false;
    RunTool(QStringLiteral("xdotool"), args, &ok);
    EXPECT_TRUE(ok) << "xdotool " << args.join(' ').toStdString();
    EXPECT_TRUE(ServeXEventsSoFar()) << "input not back from the X server";
}

inline QByteArray ClipboardFromOtherProcess()
{
    return RunTool(QStringLiteral("xclip"), {"-o", "-selection", "clipboard"});
}
