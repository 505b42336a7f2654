// The snapshot window against a real desktop: pcmanfm on a desktop folder of
// the test's own, with a session bus of its own. Save fills the list from
// pcmanfm's store through the hook library; Restore puts an icon back.
#include "app/MainDialog.h"
#include "capture/ui/CapturePanel.h"
#include "platform/DeskHookPort.h"
#include "platform/DisplayTestSupport.h"
#include "settings/DataDirectory.h"
#include "snapshot/ui/DeskIconDialog.h"
#include "snapshot/ui/DeskIconToggle.h"
#include "snapshot/ui/IconListCtrl.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A desktop for the display tests: a Desktop folder with two files, pcmanfm's icon store placing
// them, a private session bus and pcmanfm drawing the desktop. The destructor stops pcmanfm,
// including one that a restore started, then the bus.
class PcmanfmDesktop {
public:
    explicit PcmanfmDesktop(const QString& home) : m_home(home)
    {
        QDir(home).mkpath(QStringLiteral("Desktop"));
        QDir(home).mkpath(QStringLiteral(".config/pcmanfm/default"));
        for (const char* name : {"file one.txt", "été ü.txt"}) {
            QFile f(home + QStringLiteral("/Desktop/") + QString::fromUtf8(name));
            f.open(QIODevice::WriteOnly);
            f.write("x\n");
        }
        WriteStore(
            "[*]\nwallpaper_mode=color\ndesktop_bg=#336699\nshow_trash=0\n\n"
            "[file one.txt]\nx=100\ny=100\n\n[été ü.txt]\nx=300\ny=100\n");
        // The hook library runs in this process and reads the same variables.
        qputenv("HOME", QFile::encodeName(home));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + QStringLiteral("/.config")));
        // The bus prints its address as the first line of output; it is passed on only if it
        // appears within 5 seconds.
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"),
                     QStringLiteral("--print-address=1")});
        if (m_bus.waitForReadyRead(5000))
            qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus.readLine().trimmed());
        m_manager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_manager.start(QStringLiteral("pcmanfm"), {QStringLiteral("--desktop")});
    }
    ~PcmanfmDesktop()
    {
        QProcess::execute(QStringLiteral("pcmanfm"), {QStringLiteral("--desktop-off")});
        // A restore starts pcmanfm anew, outside this object's process.
        const DesktopWindow desktop = DeskHookPort().FindDesktop();
        // A pcmanfm that is not the one started here is stopped by its process id.
        if (desktop.pid && desktop.pid != static_cast<unsigned long>(m_manager.processId()))
            QProcess::execute(QStringLiteral("kill"), {QString::number(desktop.pid)});
        m_manager.kill();
        m_manager.waitForFinished();
        m_bus.kill();
        m_bus.waitForFinished();
    }
    bool WaitForDesktop() const
    {
        DeskHookPort port;
        // Polls for up to 10 seconds until a desktop window is found.
        return WaitUntil([&] { return port.FindDesktop().window != 0; }, 10000);
    }
    void WriteStore(const QByteArray& text) const
    {
        QFile f(m_home + QStringLiteral("/.config/pcmanfm/default/desktop-items-0.conf"));
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }
    QByteArray Store() const
    {
        QFile f(m_home + QStringLiteral("/.config/pcmanfm/default/desktop-items-0.conf"));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

private:
    QString m_home;
    QProcess m_bus;
    QProcess m_manager;
};

TEST(DeskIconWindowDisplay, SaveAndRestoreThroughPcmanfm)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Saved to be put back at the end, since the desktop changes these variables for the whole
    // process.
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME"),
                     oldBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    OverrideDataDirectory(dir.path() + QStringLiteral("/data/"));
    QStringList messages;
    DeskIconDialog::SetMessageSink([&](const QString& text) { messages << text; });
    {
        PcmanfmDesktop desktop(dir.path() + QStringLiteral("/home"));
        ASSERT_TRUE(desktop.WaitForDesktop());
        DeskIconDialog dialog(nullptr, nullptr);
        dialog.show();
        EXPECT_EQ(dialog.IconList()->GetItemCount(), 0);

        dialog.SaveButton()->click();
        // Both buttons stay disabled while the command runs; Save coming back on marks the end,
        // with 12 seconds allowed.
        EXPECT_FALSE(dialog.SaveButton()->isEnabled());
        EXPECT_FALSE(dialog.RestoreButton()->isEnabled());
        ASSERT_TRUE(WaitUntil([&] { return dialog.SaveButton()->isEnabled(); }, 12000));
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        ASSERT_EQ(dialog.IconList()->GetItemCount(), 2);
        EXPECT_EQ(dialog.IconList()->GetItemText(0, 0), QStringLiteral("file one.txt"));
        EXPECT_EQ(dialog.IconList()->GetItemText(0, 1), QStringLiteral(" 100, 100"));
        EXPECT_EQ(dialog.IconList()->GetItemText(1, 0), QStringLiteral("été ü.txt"));
        EXPECT_EQ(dialog.CountLine()->text(), QStringLiteral("Icons :  2  "));
        EXPECT_TRUE(dialog.DateLine()->text().startsWith(QStringLiteral(" Made Date: ")));
        EXPECT_TRUE(dialog.RestoreButton()->isEnabled());
        // When HUELET_SNAPSHOT_SHOT names a file, a picture of the window is saved there.
        if (const QByteArray shot = qgetenv("HUELET_SNAPSHOT_SHOT"); !shot.isEmpty())
            dialog.grab().save(QString::fromLocal8Bit(shot));

        // Someone moves an icon (pcmanfm's store says so); Restore puts it back.
        desktop.WriteStore(desktop.Store().replace("x=100\ny=100", "x=600\ny=500"));
        // Restore must write the saved position back into pcmanfm's store, overriding the move
        // just made.
        dialog.RestoreButton()->click();
        ASSERT_TRUE(WaitUntil([&] { return dialog.RestoreButton()->isEnabled(); }, 12000));
        EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
        EXPECT_TRUE(desktop.Store().contains("[file one.txt]\nx=100\ny=100\n"))
            << desktop.Store().toStdString();
        // Restore starts pcmanfm anew, so the desktop must come back.
        EXPECT_TRUE(desktop.WaitForDesktop());
    }
    DeskIconDialog::SetMessageSink({});
    OverrideDataDirectory({});
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    qputenv("DBUS_SESSION_BUS_ADDRESS", oldBus);
}

// The capture panel's Desktop Icon button (which the tray's Snap Desktop
// presses) opens the window and closes it again.
TEST(DeskIconWindowDisplay, DesktopIconButtonOpensAndClosesTheWindow)
{
    QTemporaryDir dir;
    OverrideDataDirectory(dir.path() + QLatin1Char('/'));
    MainDialog main;
    main.show();
    ASSERT_TRUE(WaitUntil([&] { return main.isVisible(); }));
    main.ShowPanel(PanelCapture);
    auto* panel = qobject_cast<CapturePanel*>(main.Panel(PanelCapture));
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(main.DeskIcon().OpenDialog(), nullptr);
    // The same command that the Desktop Icon button sends; a second one closes the window.
    panel->OnCommand(CapturePanel::ID_DESKTOP_ICON);
    DeskIconDialog* window = main.DeskIcon().OpenDialog();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Desktop Icon Snapshot"));
    panel->OnCommand(CapturePanel::ID_DESKTOP_ICON);
    // The window goes away through a deferred delete, so the test waits for the toggle to lose it.
    EXPECT_TRUE(WaitUntil([&] { return main.DeskIcon().OpenDialog() == nullptr; }));
    OverrideDataDirectory({});
}

}  // namespace
