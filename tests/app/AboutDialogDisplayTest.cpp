/*
 * Drives a real AboutDialog on a live X display and checks it from outside through xdotool: where
 * the server puts it, what drags, left and right clicks and keys do to it, and that the main
 * window's Help command runs it modally. The fixture first puts a shell script named xdg-open at
 * the front of PATH, so any open request is written as a line to a file the tests read back. It
 * then opens the dialog and waits until the server reports its 332-pixel width. ServerGeometry
 * parses xdotool's shell output, and the finished counter tells real closing from hiding.
 */
#include "app/AboutDialog.h"
#include "app/MainDialog.h"
#include "app/MainCommands.h"
#include "support/KeysSeen.h"
#include "support/OtherProcess.h"
#include "support/Waiting.h"
#include "platform/DesktopServices.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The window's place and size as the X server has them.
QRect ServerGeometry(const QString& windowId)
{
    // With --shell, xdotool prints KEY=value lines, so the text after the first '=' is the number
    // for whichever key the line starts with.
    const QString shell = QString::fromUtf8(
        RunTool(QStringLiteral("xdotool"), {"getwindowgeometry", "--shell", windowId}));
    // Keys absent from the output leave their field at 0, so a failed query gives an empty rect at
    // the origin rather than an error.
    int x = 0, y = 0, w = 0, h = 0;
    for (const QString& line : shell.split(QLatin1Char('\n'))) {
        const QString value = line.section(QLatin1Char('='), 1);
        if (line.startsWith(QStringLiteral("X=")))
            x = value.toInt();
        else if (line.startsWith(QStringLiteral("Y=")))
            y = value.toInt();
        else if (line.startsWith(QStringLiteral("WIDTH=")))
            w = value.toInt();
        else if (line.startsWith(QStringLiteral("HEIGHT=")))
            h = value.toInt();
    }
    return QRect(x, y, w, h);
}

class AboutDialogTest : public testing::Test {
protected:
    // The opener script has to be in place before the dialog opens, because the right-click test
    // expects its request to reach the script.
    void SetUp() override
    {
        // The desktop's opener, replaced by one that notes what it was asked to open.
        ASSERT_TRUE(dir.isValid());
        const QString opener = dir.filePath(QStringLiteral("xdg-open"));
        QFile script(opener);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script appends all its arguments as one line to the file "opened"; %1 becomes the
        // temporary directory's path, so the script writes there whatever its working directory
        // is.
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$*\" >>'%1/opened'\n")
                         .arg(dir.path())
                         .toUtf8());
        script.close();
        // The owner's execute bit lets a lookup through PATH run the script.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Prepending puts the temporary directory ahead of every other entry, so xdg-open resolves
        // to the script first.
        qputenv("PATH", dir.path().toUtf8() + ":" + qgetenv("PATH"));

        about = std::make_unique<AboutDialog>();
        // Counts finished signals, which come only when the dialog ends through done, accept or
        // reject, not when it is merely hidden.
        QObject::connect(about.get(), &QDialog::finished, [this](int) { ++finished; });
        about->open();
        ASSERT_TRUE(WaitUntil([this] { return about->isVisible(); }));
        windowId = QString::number(about->winId());
        // Waiting for the server's width rather than Qt's makes sure the window is mapped and
        // sized before a test reads its place or sends pointer events.
        ASSERT_TRUE(WaitUntil([this] { return ServerGeometry(windowId).width() == 332; }));
    }
    // Returns every request the script noted, one per line, or an empty string while the file does
    // not exist yet.
    QString Opened() const
    {
        QFile file(dir.filePath(QStringLiteral("opened")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    QTemporaryDir dir;
    std::unique_ptr<AboutDialog> about;
    QString windowId;
    int finished = 0;
};

TEST_F(AboutDialogTest, StandsAtItsPlaceWithItsSizeAndPicture)
{
    // PlaceIn computes the expected rect from the work area, and the server's geometry must match
    // it exactly.
    const QRect want = AboutDialog::PlaceIn(GetWorkArea());
    EXPECT_EQ(ServerGeometry(windowId), want);
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About Huelet"));
    EXPECT_SOON(about->isActiveWindow()) << "brought to the foreground";
    EXPECT_TRUE(about->Picture().HasPicture());
    // The picture fills the window inside its one-pixel border.
    const QImage shot = about->grab().toImage();
    EXPECT_EQ(shot.size(), QSize(332, 232));
    // Pixel (0,0) lies on the one-pixel border and (1,1) just inside it, so they differ; the far
    // corner (331,231) is border again and matches (0,0).
    EXPECT_NE(shot.pixel(1, 1), shot.pixel(0, 0)) << "border, then picture";
    EXPECT_EQ(shot.pixel(0, 0), shot.pixel(331, 231));
}

TEST_F(AboutDialogTest, DragMovesItAndTheReleaseClosesIt)
{
    // Positions are taken from the server because xdotool moves the pointer in screen coordinates.
    const QRect start = ServerGeometry(windowId);
    const QPoint grab = start.topLeft() + QPoint(100, 60);
    Xdotool({"mousemove", QString::number(grab.x()), QString::number(grab.y())});
    Xdotool({"mousedown", "1"});
    // Four steps of (-30, +20) end 120 pixels left and 80 down of the grab point, so the window's
    // corner should move by (-120, 80).
    for (int step = 1; step <= 4; ++step)
        Xdotool({"mousemove", QString::number(grab.x() - 30 * step),
                 QString::number(grab.y() + 20 * step)});
    const QPoint want = start.topLeft() + QPoint(-120, 80);
    // The message prints the server's and Qt's positions side by side, which shows whether the two
    // disagree.
    EXPECT_SOON(ServerGeometry(windowId).topLeft() == want)
        << "at " << ServerGeometry(windowId).x() << "," << ServerGeometry(windowId).y() << " from "
        << start.x() << "," << start.y() << ", Qt has " << about->x() << "," << about->y();
    EXPECT_TRUE(about->isVisible()) << "still open while the button is down";
    EXPECT_EQ(finished, 0);
    // Only the release closes it: finished goes from 0 to 1 and the result is Rejected.
    Xdotool({"mouseup", "1"});
    EXPECT_SOON(!about->isVisible());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(about->result(), QDialog::Rejected);
    EXPECT_FALSE(about->Picture().HasPicture()) << "freed on the way out";
}

TEST_F(AboutDialogTest, ClickClosesItWhereItStands)
{
    const QRect start = ServerGeometry(windowId);
    // The point (300, 200) lies inside the 332 by 232 window and away from the drag test's grab
    // point.
    Xdotool({"mousemove", QString::number(start.x() + 300), QString::number(start.y() + 200)});
    Xdotool({"click", "1"});
    EXPECT_SOON(!about->isVisible());
    EXPECT_EQ(finished, 1);
    // The opener never ran, so the "opened" file does not exist and Opened returns an empty
    // string.
    EXPECT_TRUE(Opened().isEmpty()) << "a left click opens nothing";
}

TEST_F(AboutDialogTest, RightClickOpensTheWebLogAndCloses)
{
    QString asked;
    // Records the address the dialog reports so it can be compared both with BlogAddress and with
    // what reached the opener script.
    QObject::connect(about.get(), &AboutDialog::blogOpened,
                     [&asked](const QString& address) { asked = address; });
    const QRect start = ServerGeometry(windowId);
    Xdotool({"mousemove", QString::number(start.x() + 40), QString::number(start.y() + 40)});
    Xdotool({"click", "3"});
    EXPECT_SOON(!about->isVisible());
    EXPECT_EQ(asked, AboutDialog::BlogAddress());
    // No address configured in this build: the README.
    EXPECT_TRUE(asked.endsWith(QStringLiteral("README.md"))) << qPrintable(asked);
    // The opener runs as another process, so its note shows up in the file only after a while,
    // hence the polling check.
    EXPECT_SOON(Opened().contains(QStringLiteral("README.md")));
}

TEST_F(AboutDialogTest, EnterAndEscLeaveItOpen)
{
    about->activateWindow();
    // The keys must reach the box, or the test would prove nothing.
    ASSERT_TRUE(WaitUntil([this] { return about->isActiveWindow(); }));
    // KeysSeen counts the key events delivered to the dialog; each key must add exactly one.
    KeysSeen keys(*about);
    // Return, Escape and keypad Enter are the keys a QDialog normally takes as accept or reject.
    for (const char* key : {"Return", "Escape", "KP_Enter"}) {
        const int before = keys.Count();
        Xdotool({"key", key});
        EXPECT_EQ(keys.Count(), before + 1) << key << " reached the box";
        EXPECT_TRUE(about->isVisible()) << key;
    }
    EXPECT_EQ(finished, 0);
}

TEST(AboutFromTheMainWindow, HelpAboutRunsItModally)
{
    MainDialog dialog;
    dialog.show();
    ASSERT_TRUE(WaitUntil([&] { return dialog.isVisible(); }));
    bool seen = false;
    // Queued before the trigger so that it runs from the event loop while the command is in
    // progress: it finds the modal About box, records whether it is modal at 332 by 232, and
    // rejects it so the command can return.
    QTimer::singleShot(0, [&] {
        WaitUntil([&] { return qobject_cast<AboutDialog*>(QApplication::activeModalWidget()); });
        auto* about = qobject_cast<AboutDialog*>(QApplication::activeModalWidget());
        seen = about && about->isModal() && about->size() == QSize(332, 232);
        if (about)
            about->reject();
    });
    // seen is read right after trigger returns.
    dialog.Action(MainCommand::About)->trigger();
    EXPECT_TRUE(seen);
}

}  // namespace
