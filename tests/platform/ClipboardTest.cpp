/*
 * Checks that text and a picture set with the clipboard functions reach another program. xclip
 * reads them while this process's event loop runs, so the selection can be served.
 */
#include "DisplayTestSupport.h"
#include "platform/Clipboard.h"

#include <QEventLoop>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
// What another program reads from the clipboard. Our events are served while
// it reads, since on X11 the owner hands the data over itself.
QByteArray ReadWithXclip(const QStringList& extra = {})
{
    QProcess xclip;
    QEventLoop loop;
    // The loop ends on whichever comes first: xclip exiting, xclip failing to start, or the
    // 5-second timer. An xclip still running after that is killed and counted as a failure.
    QObject::connect(&xclip, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&xclip, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(5000, &loop, &QEventLoop::quit);
    xclip.start("xclip", QStringList{"-o", "-selection", "clipboard"} + extra);
    loop.exec();
    if (xclip.state() != QProcess::NotRunning) {
        xclip.kill();
        xclip.waitForFinished();
        ADD_FAILURE() << "xclip did not finish";
    }
    return xclip.readAllStandardOutput();
}
}  // namespace

TEST(Clipboard, TextIsReadByAnotherProgram)
{
    const QString texts[] = {"#1A2B3C", " 26, 43, 60", "$003C2B1A"};
    for (const QString& text : texts) {
        SetClipboardText(text);
        EXPECT_EQ(ReadWithXclip(), text.toUtf8());
    }
}

TEST(Clipboard, ImageIsReadByAnotherProgramAsPng)
{
    const QImage picture = TestPattern(QSize(37, 23));
    SetClipboardImage(picture);
    const QByteArray png = ReadWithXclip({"-t", "image/png"});
    ASSERT_TRUE(png.startsWith("\x89PNG")) << png.left(16).toHex().constData();
    // Converting to RGB32 compares in one format, whatever format the PNG decoded into.
    EXPECT_EQ(QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32), picture);
}
