// The snapshot window without a desktop: its texts, the rows of a snapshot,
// the date line, the enabling rules and the messages of the protocol.
#include "settings/DataDirectory.h"
#include "platform/DeskHookProtocol.h"
#include "snapshot/core/DeskIconFile.h"
#include "snapshot/ui/DeskIconDialog.h"
#include "snapshot/ui/IconListCtrl.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utime.h>

namespace {

class DeskIconDialogTest : public testing::Test {
protected:
    // Every test gets its own data folder, so the dialog finds its snapshot file there and nowhere
    // else.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // No desktop for these tests, even when a display test runs one beside them.
        m_display = qgetenv("DISPLAY");
        // With no DISPLAY no desktop can be found, which makes Save fail in a known way.
        qunsetenv("DISPLAY");
        OverrideDataDirectory(m_dir.path() + QLatin1Char('/'));
        // Messages are collected in m_messages so a test can count and read them.
        DeskIconDialog::SetMessageSink([this](const QString& text) { m_messages << text; });
    }
    void TearDown() override
    {
        // Sink and data folder are reset before DISPLAY comes back, undoing SetUp in reverse
        // order.
        DeskIconDialog::SetMessageSink({});
        OverrideDataDirectory({});
        if (!m_display.isEmpty())
            qputenv("DISPLAY", m_display);
    }
    std::string FilePath() const
    {
        // Data folder plus the file name, encoded for the file system as the file functions below
        // expect.
        return QFile::encodeName(m_dir.path() + "/Deskicon.hul").toStdString();
    }
    void WriteSnapshot(const std::vector<DeskIconRecord>& icons) const
    {
        ASSERT_TRUE(WriteDeskIconFile(FilePath(), icons));
    }
    void SetFileTime(const QDateTime& when) const
    {
        // Access and modification time are both set; the date line shows the file's time, as the
        // checks on " Made Date:" prove.
        utimbuf times{when.toSecsSinceEpoch(), when.toSecsSinceEpoch()};
        ASSERT_EQ(::utime(FilePath().c_str(), &times), 0);
    }

    QTemporaryDir m_dir;
    QStringList m_messages;
    QByteArray m_display;
};

TEST_F(DeskIconDialogTest, FirstOpeningWithoutAFile)
{
    // The dialog is given the address of this flag and sets it to 0 when destroyed.
    int open = 1;
    auto* dialog = new DeskIconDialog(&open, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Desktop Icon Snapshot"));
    EXPECT_EQ(dialog->size(), QSize(256, 284));
    EXPECT_TRUE(dialog->windowIcon().availableSizes().contains(QSize(16, 16)));
    EXPECT_EQ(dialog->IconList()->GetItemCount(), 0);
    // Without a file the count line reads "Icon :   ", while a read file of any size gives "Icons
    // :  N  ".
    EXPECT_EQ(dialog->CountLine()->text(), QStringLiteral("Icon :   "));
    EXPECT_EQ(dialog->DateLine()->text(), QStringLiteral(" Date:"));
    EXPECT_TRUE(dialog->SaveButton()->isEnabled());
    EXPECT_FALSE(dialog->RestoreButton()->isEnabled());
    EXPECT_EQ(dialog->SnapshotPath(), m_dir.path() + "/Deskicon.hul");
    EXPECT_TRUE(m_messages.isEmpty());
    delete dialog;
    EXPECT_EQ(open, 0);
}

TEST_F(DeskIconDialogTest, ListLooksAsSetUp)
{
    IconListView list;
    EXPECT_EQ(list.columnCount(), 2);
    EXPECT_EQ(list.horizontalHeaderItem(0)->text(), QStringLiteral("Icon Name"));
    EXPECT_EQ(list.horizontalHeaderItem(1)->text(), QStringLiteral("    [x,y]"));
    EXPECT_EQ(list.columnWidth(0), 160);
    EXPECT_EQ(list.columnWidth(1), 70);
    EXPECT_EQ(list.horizontalHeaderItem(1)->textAlignment(), int(Qt::AlignCenter));
    EXPECT_TRUE(list.showGrid());
    EXPECT_EQ(list.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(list.selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_TRUE(list.horizontalHeader()->sectionsMovable());
    EXPECT_EQ(list.palette().color(QPalette::Text), QColor(70, 70, 70));
}

TEST_F(DeskIconDialogTest, RowsCountAndDateOfASnapshot)
{
    // Each coordinate is right-aligned in four places with a comma between, so (10, 5) shows as "
    // 10,   5" and (100, 100) as " 100, 100".
    WriteSnapshot({{"file one.txt", 10, 5}, {"été ü.txt", 10, 70}});
    SetFileTime(QDateTime(QDate(2006, 1, 2), QTime(9, 5, 7), Qt::LocalTime));
    DeskIconDialog dialog(nullptr, nullptr);
    IconListView* list = dialog.IconList();
    ASSERT_EQ(list->GetItemCount(), 2);
    EXPECT_EQ(list->GetItemText(0, 0), QStringLiteral("file one.txt"));
    EXPECT_EQ(list->GetItemText(0, 1), QStringLiteral("  10,   5"));
    EXPECT_EQ(list->GetItemText(1, 0), QStringLiteral("été ü.txt"));
    EXPECT_EQ(list->GetItemText(1, 1), QStringLiteral("  10,  70"));
    EXPECT_EQ(dialog.CountLine()->text(), QStringLiteral("Icons :  2  "));
    EXPECT_EQ(dialog.DateLine()->text(), QStringLiteral(" Made Date: 2006/01/02 09:05:07"));
    EXPECT_TRUE(dialog.RestoreButton()->isEnabled());
}

TEST_F(DeskIconDialogTest, EmptySnapshotDisablesRestore)
{
    WriteSnapshot({});
    DeskIconDialog dialog(nullptr, nullptr);
    EXPECT_EQ(dialog.CountLine()->text(), QStringLiteral("Icons :  0  "));
    EXPECT_FALSE(dialog.RestoreButton()->isEnabled());
}

TEST_F(DeskIconDialogTest, DamagedFileIsRefusedAndTheListKept)
{
    WriteSnapshot({{"kept.txt", 1, 2}});
    DeskIconDialog dialog(nullptr, nullptr);
    QFile file(QString::fromStdString(FilePath()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The header says 2 icons (little-endian, as Le32 in the file tests writes it), followed by
    // the bytes of only one record.
    file.write(QByteArray("\x02\x00\x00\x00", 4) + QByteArray(264, 'a'));
    file.close();
    SetFileTime(QDateTime(QDate(2020, 3, 4), QTime(5, 6, 7), Qt::LocalTime));
    dialog.OnDeskHookDone(1, kDeskHookOk);
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].contains(QStringLiteral("fewer icons than its count")))
        << m_messages[0].toStdString();
    ASSERT_EQ(dialog.IconList()->GetItemCount(), 1);
    EXPECT_EQ(dialog.IconList()->GetItemText(0, 0), QStringLiteral("kept.txt"));
    EXPECT_EQ(dialog.CountLine()->text(), QStringLiteral("Icons :  1  "));
    // The list and count stay as they were, yet the date line already shows the new file's time.
    EXPECT_EQ(dialog.DateLine()->text(), QStringLiteral(" Made Date: 2020/03/04 05:06:07"));
}

TEST_F(DeskIconDialogTest, NegativeCountKeepsTheListSilently)
{
    WriteSnapshot({{"kept.txt", 1, 2}});
    DeskIconDialog dialog(nullptr, nullptr);
    QFile file(QString::fromStdString(FilePath()));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // A count of -1 is not treated as damage: no message, and the old list and Restore stay as
    // they were.
    file.write(QByteArray("\xFF\xFF\xFF\xFF", 4) + QByteArray(264, 'a'));
    file.close();
    dialog.OnDeskHookDone(1, kDeskHookOk);
    EXPECT_TRUE(m_messages.isEmpty()) << m_messages.join(QLatin1Char('|')).toStdString();
    ASSERT_EQ(dialog.IconList()->GetItemCount(), 1);
    EXPECT_EQ(dialog.CountLine()->text(), QStringLiteral("Icons :  1  "));
    EXPECT_TRUE(dialog.RestoreButton()->isEnabled());
}

TEST_F(DeskIconDialogTest, DoneWithZeroChangesNothing)
{
    WriteSnapshot({{"a", 1, 2}});
    DeskIconDialog dialog(nullptr, nullptr);
    WriteSnapshot({{"a", 1, 2}, {"b", 3, 4}});
    // A first argument of 0 answers 0 and leaves the list alone even though the file now has two
    // icons; with 1 the file is read again.
    EXPECT_EQ(dialog.OnDeskHookDone(0, kDeskHookOk), 0);
    EXPECT_EQ(dialog.IconList()->GetItemCount(), 1);
    EXPECT_EQ(dialog.CountLine()->text(), QStringLiteral("Icons :  1  "));
    EXPECT_EQ(dialog.OnDeskHookDone(1, kDeskHookOk), 1);
    EXPECT_EQ(dialog.IconList()->GetItemCount(), 2);
    EXPECT_TRUE(m_messages.isEmpty());
}

TEST_F(DeskIconDialogTest, ReadyWithoutAHookWindowEnablesBothButtons)
{
    DeskIconDialog dialog(nullptr, nullptr);
    dialog.SaveButton()->setEnabled(false);
    dialog.RestoreButton()->setEnabled(false);
    // With either argument both buttons are enabled again and 1 comes back.
    EXPECT_EQ(dialog.OnDeskHookReady(1), 1);
    EXPECT_TRUE(dialog.SaveButton()->isEnabled());
    EXPECT_TRUE(dialog.RestoreButton()->isEnabled());
    dialog.SaveButton()->setEnabled(false);
    EXPECT_EQ(dialog.OnDeskHookReady(0), 1);
    EXPECT_TRUE(dialog.SaveButton()->isEnabled());
}

TEST_F(DeskIconDialogTest, SaveWithoutADesktopTellsTheUserAndWritesNothing)
{
    DeskIconDialog dialog(nullptr, nullptr);
    dialog.OnSave();
    // The command is recorded as pending before the desktop search fails; Save is then enabled
    // again and no file is written.
    EXPECT_EQ(dialog.PendingCommand(), DESKHOOK_SAVE);
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_TRUE(m_messages[0].startsWith(QStringLiteral("No supported desktop was found")));
    EXPECT_TRUE(dialog.SaveButton()->isEnabled());
    EXPECT_FALSE(QFile::exists(dialog.SnapshotPath()));
}

TEST_F(DeskIconDialogTest, PathTooLongForTheBufferIsRefused)
{
    // The 262-character folder plus "Deskicon.hul" gives 274 bytes, more than the 259 allowed, so
    // the dialog keeps no path and Restore only reports the length.
    OverrideDataDirectory(QLatin1Char('/') + QString(260, QLatin1Char('d')) + QLatin1Char('/'));
    DeskIconDialog dialog(nullptr, nullptr);
    EXPECT_TRUE(dialog.SnapshotPath().isEmpty());
    dialog.OnRestore();
    ASSERT_EQ(m_messages.size(), 1);
    EXPECT_EQ(m_messages[0].toStdString(),
              "The path of the snapshot file is too long (259 bytes at most).");
}

}  // namespace

#include "snapshot/ui/DeskIconToggle.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

TEST_F(DeskIconDialogTest, TheButtonOpensAndClosesTheWindow)
{
    DeskIconToggle toggle;  // outlives the window it opens
    QWidget owner;
    ASSERT_EQ(toggle.OpenDialog(), nullptr);
    // The first Toggle opens and shows a window and returns it; the second closes it and returns
    // null.
    DeskIconDialog* dialog = toggle.Toggle(&owner, QRect());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(toggle.OpenDialog(), dialog);
    EXPECT_TRUE(dialog->isVisible());
    QPointer<DeskIconDialog> watch(dialog);
    EXPECT_EQ(toggle.Toggle(&owner, QRect()), nullptr);
    // The window is removed by a deferred delete, so posted deletions are run before checking that
    // the pointer went null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watch.isNull());
    EXPECT_EQ(toggle.OpenDialog(), nullptr);
}

}  // namespace
