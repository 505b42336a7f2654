/*
 * Exercises two stores of colours kept in a profile INI file: numbered user colour slots that show
 * their colour in an attached cell view, and the fixed custom colour array. Each test points both
 * stores at a fresh file in a temporary directory under their own section names. It then saves,
 * reads the raw text back and reloads. Slots load, change and save one by one, and only slots
 * marked dirty reach the file.
 */
#include "color/core/CustomColors.h"
#include "color/core/UserColorSlot.h"

#include "settings/ProfileIni.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

// Stands in for a drawn cell. It keeps the last colour and redraw value it was given and counts
// the calls, so tests can see what a slot pushed to its view.
struct RecordingCell : SlotCellView {
    void SetColor(const Color& color, int redraw) override
    {
        last = color;
        lastRedraw = redraw;
        ++calls;
    }
    Color last = 0;
    // Starts at -1 so that any redraw value a call passes shows up as a change.
    int lastRedraw = -1;
    int calls = 0;
};

class UserColorSlotTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("Huelet.ini");
        // Set in each test so that its slots and colours read and write only this test's file.
        UserColorSlot::SetSettings(path, "USERDEFCOLOR");
        SetCustomColorSettings(path, "COMMONCOLORDLG");
    }
    QString ReadFile() const
    {
        QFile f(path);
        // A file that cannot be opened, as when nothing was ever saved, reads as an empty string.
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    QTemporaryDir dir;
    QString path;
};

TEST_F(UserColorSlotTest, TenSlotsAreNumberedOneToTen)
{
    auto slotArray = MakeUserColorSlots<10>();
    EXPECT_EQ(slotArray[0].KeyName(), "Custom01");
    EXPECT_EQ(slotArray[9].KeyName(), "Custom10");
    // Each panel numbers its own: a second set alongside starts at 1 too.
    auto again = MakeUserColorSlots<10>();
    EXPECT_EQ(again[0].KeyNumber(), 1);
}

TEST_F(UserColorSlotTest, OnlyDirtySlotsAreWrittenAndEmptyReadsBackEmpty)
{
    {
        auto slotArray = MakeUserColorSlots<10>();
        RecordingCell cell;
        slotArray[1].SetCell(&cell);
        for (auto& s : slotArray)
            s.LoadFromIni();
        // A slot with nothing in the file loads as not dirty.
        EXPECT_FALSE(slotArray[0].IsDirty());
        slotArray[0].SetColor(MakeColor(255, 0, 0), 1);
        // Clearing shows kEmptySlotLook in the cell with redraw 1 and still counts as a change, so
        // Custom02 is written.
        slotArray[1].Clear();
        EXPECT_EQ(cell.last, kEmptySlotLook);
        EXPECT_EQ(cell.lastRedraw, 1);
        for (auto& s : slotArray)
            s.SaveToIni();
    }
    const QString text = ReadFile();
    EXPECT_TRUE(text.contains("[USERDEFCOLOR]")) << text.toStdString();
    // The red made by MakeColor(255, 0, 0) is written as 255.
    EXPECT_TRUE(text.contains("Custom01=255")) << text.toStdString();
    EXPECT_TRUE(text.contains("Custom02=4278190080")) << text.toStdString();
    // Slot 3 was never touched, so nothing is written for it.
    EXPECT_FALSE(text.contains("Custom03")) << text.toStdString();

    auto next = MakeUserColorSlots<10>();
    RecordingCell cell0;
    next[0].SetCell(&cell0);
    for (auto& s : next)
        s.LoadFromIni();
    EXPECT_TRUE(next[0].HasColor());
    EXPECT_EQ(next[0].GetColor(), 255u);
    EXPECT_EQ(cell0.last, 255u);
    EXPECT_TRUE(next[0].IsDirty());  // loaded slotArray are written back
    EXPECT_FALSE(next[1].HasColor());
    EXPECT_FALSE(next[1].IsDirty());
}

TEST_F(UserColorSlotTest, CustomColoursRoundTrip)
{
    // Keys run from Number00 to Number15, sixteen entries. Entries left at the fill value are
    // written too, as Number15 shows.
    FillCustomColors(0x00FFFFFFu);
    CustomColors()[0] = 255;
    CustomColors()[1] = kNoColor;
    SaveCustomColors();
    const QString text = ReadFile();
    EXPECT_TRUE(text.contains("[COMMONCOLORDLG]"));
    EXPECT_TRUE(text.contains("Number00=255"));
    EXPECT_TRUE(text.contains("Number15=16777215"));
    FillCustomColors(0x00123456u);
    // Loading over a different fill shows which entries came from the file: entries 0 and 2 do,
    // entry 1 does not.
    LoadCustomColors();
    EXPECT_EQ(CustomColors()[0], 255u);
    EXPECT_EQ(CustomColors()[1], 0x00123456u);  // the no-colour value keeps what is there
    EXPECT_EQ(CustomColors()[2], 0x00FFFFFFu);
}

TEST_F(UserColorSlotTest, MissingFileKeepsDefaults)
{
    FillCustomColors(0x00FFFFFFu);
    LoadCustomColors();
    EXPECT_EQ(CustomColors()[5], 0x00FFFFFFu);
    UserColorSlot slot(1);
    slot.LoadFromIni();
    EXPECT_FALSE(slot.HasColor());
    // With no colour to save, not even the file is created.
    slot.SaveToIni();
    EXPECT_FALSE(QFile::exists(path));
}

}  // namespace
