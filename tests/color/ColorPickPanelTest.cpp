/*
 * Drives the colour-pick panel through a fixture host and a fake 1280x1024 screen. It checks the
 * hex and code text published at start-up, and that each pick reads the screen once. It also
 * checks that the magnifier repaints from that read, then from the live screen. Further tests
 * cover zoom limits, the user colour slots (selection, clearing and their keys in the settings
 * file), the code line tracking panel visibility, and the colour dialog, which writes its sixteen
 * custom colours only on OK.
 */
#include "PickPanelFixture.h"
#include "support/TestPattern.h"

#include "color/ui/ColorWell.h"
#include "color/ui/MagnifierView.h"
#include "color/ui/UserColorCell.h"
#include "controls/ui/NumericEdit.h"
#include "controls/ui/ToolPanel.h"

#include <QLabel>
#include <QPainter>
#include <QApplication>
#include <QColorDialog>
#include <QTest>
#include <QTimer>

#include "color/core/CustomColors.h"

namespace {

TEST_F(PickPanelTest, StartsWhiteAfterBlackFirst)
{
    // The label text at each request is the publication before it.
    std::vector<QString> published(host->hexRequests.begin() + 1, host->hexRequests.end());
    // Dropping the first request and appending the final label text turns "text seen at each
    // request" into the sequence actually published.
    published.push_back(host->hex.text());
    const std::vector<QString> expected = {"#000000", "#000000", "#000000",
                                           "#FF0000", "#FFFF00", "#FFFFFF"};
    EXPECT_EQ(published, expected);
    // White, held with a zero top byte.
    EXPECT_EQ(panel->Well()->GetColor(), 0x00FFFFFFu);
    EXPECT_EQ(host->code.text(), "RGB (255,255,255)");
    // Before any zoom change the label reads "3x Zoom". After a step it takes the "Nx   " form
    // checked further down.
    EXPECT_EQ(panel->ZoomLabel()->text(), "3x Zoom");
    EXPECT_EQ(panel->CoordinatesLabel()->text(), "X{   0} Y{   0}");
}

TEST_F(PickPanelTest, PickPointReadsTheScreenOnceAndPublishes)
{
    // With the screen filled by TestPattern, PatternRgb gives each point's expected colour.
    screen->picture() = TestPattern(screen->picture().size());
    panel->SetPicking(true);
    const QPoint points[] = {{0, 0}, {640, 512}, {1279, 1023}, {37, 900}};
    for (const QPoint& p : points) {
        const int grabsBefore = screen->grabCount();
        panel->OnPickPoint(p);
        // Each pick takes exactly one grab and no single-pixel reads.
        EXPECT_EQ(screen->grabCount(), grabsBefore + 1);
        EXPECT_EQ(screen->pixelCount(), 0);
        const QRgb want = PatternRgb(p.x(), p.y());
        const Color color = MakeColor(qRed(want), qGreen(want), qBlue(want));
        EXPECT_EQ(panel->Well()->GetColor(), color);
        EXPECT_EQ(host->hex.text().toStdString(), FormatHexText(color));
        EXPECT_EQ(host->code.text().toStdString(), FormatCodeText(color, CodeStyleRgb));
        EXPECT_EQ(panel->Edit(0)->text(), QString::number(qRed(want)));
        EXPECT_EQ(panel->CoordinatesLabel()->text(), CoordinatesText(p.x(), p.y()));

        // The repaint after the move uses the move's read, pixel for pixel.
        const QImage shown =
            panel->Magnifier()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(screen->grabCount(), grabsBefore + 1);
        // The expected picture is the zoom-3 source square drawn with the cross marker. The test's
        // own Grab runs after the count check, so it does not disturb it. The shown image has a
        // one-pixel black border, so the 75x75 picture starts at (1, 1).
        const QRect source = MagnifierSourceRect(p, 3);
        const QImage want75 = DrawMagnifiedPicture(screen->Grab(source), 3, MarkerKind::Cross);
        EXPECT_EQ(shown.copy(1, 1, 75, 75), want75) << p.x() << "," << p.y();
        EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 0, 0));
    }
    // The last read is the screen round (1279, 1023): outside is black.
    panel->OnPickPoint({1279, 1023});
    const QImage shown = panel->Magnifier()->grab().toImage();
    // At the screen's corner part of the source square lies off screen, and that part is drawn
    // black.
    EXPECT_EQ(shown.pixel(76 - 2, 76 - 2), qRgb(0, 0, 0));
}

TEST_F(PickPanelTest, LaterRepaintsReadTheLiveScreen)
{
    panel->SetPicking(true);
    panel->OnPickPoint({100, 100});
    // This first repaint uses up the pick's stored read, so the next one grabs the screen again
    // and shows the new fill.
    panel->Magnifier()->grab();
    screen->picture().fill(qRgb(10, 20, 30));
    const QImage shown = panel->Magnifier()->grab().toImage();
    EXPECT_EQ(shown.pixel(5, 5), qRgb(10, 20, 30));
}

TEST_F(PickPanelTest, IdlePictureWhenNotPicking)
{
    // While not picking, the idle picture needs no grab: a black border around a light grey fill.
    const QImage shown = panel->Magnifier()->grab().toImage();
    EXPECT_EQ(shown.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(shown.pixel(3, 3), qRgb(230, 230, 230));
    EXPECT_EQ(screen->grabCount(), 0);
}

TEST_F(PickPanelTest, ZoomLabelAndLimits)
{
    // Zoom starts at 3 and moves by one within 1 to 14. Leaving 3 also switches the marker from
    // cross to box.
    panel->OnZoomIn();
    EXPECT_EQ(panel->ZoomLabel()->text(), "4x   ");
    EXPECT_EQ(panel->Magnifier()->Marker(), MarkerKind::Box);
    for (int i = 0; i < 20; ++i)
        panel->OnZoomIn();
    EXPECT_EQ(panel->ZoomLabel()->text(), "14x   ");
    for (int i = 0; i < 20; ++i)
        panel->OnZoomOut();
    EXPECT_EQ(panel->ZoomLabel()->text(), "1x   ");
    panel->OnZoomIn();
    panel->OnZoomIn();
    EXPECT_EQ(panel->ZoomLabel()->text(), "3x   ");
}

TEST_F(PickPanelTest, SelectedSlotFollowsTheColourUntilDeselected)
{
    // Selecting an empty slot leaves the well alone. From then on each colour set through the
    // edits is written into the selected slot.
    panel->OnSelectSlot(2);
    EXPECT_EQ(panel->Well()->GetColor(), 0x00FFFFFFu);  // an empty slot changes nothing
    EXPECT_FALSE(panel->Slot(2).HasColor());
    EXPECT_TRUE(panel->Cell(2)->IsSelected());
    EXPECT_EQ(panel->Cell(2)->SelectionColor(), MakeColor(0, 0, 250));
    panel->SetEditsFromColor(MakeColor(1, 2, 3));
    EXPECT_EQ(panel->Slot(2).GetColor(), MakeColor(1, 2, 3));
    EXPECT_EQ(panel->Cell(2)->GetColor(), MakeColor(1, 2, 3));

    // A right click empties the slot but keeps it selected, so the next colour refills it.
    QTest::mouseClick(panel->Cell(2), Qt::RightButton);
    EXPECT_FALSE(panel->Slot(2).HasColor());
    EXPECT_EQ(panel->Cell(2)->GetColor(), kEmptySlotLook);
    EXPECT_EQ(panel->SelectedSlot(), 2);
    panel->SetEditsFromColor(MakeColor(9, 9, 9));
    EXPECT_EQ(panel->Slot(2).GetColor(), MakeColor(9, 9, 9));

    panel->SetEditsFromColor(MakeColor(50, 60, 70));
    QTest::mouseClick(panel->Cell(5), Qt::LeftButton);
    EXPECT_EQ(panel->Cell(5)->SelectionColor(), MakeColor(0, 128, 0));
    EXPECT_TRUE(panel->Cell(5)->IsSelected());
    EXPECT_FALSE(panel->Cell(2)->IsSelected());
    QTest::mouseClick(panel->Cell(2), Qt::LeftButton);  // holds 50,60,70 from before
    EXPECT_EQ(panel->Well()->GetColor(), MakeColor(50, 60, 70));

    // A press on the panel away from the cells drops the selection, after which colour changes no
    // longer reach slot 2.
    QTest::mousePress(panel, Qt::LeftButton, {}, QPoint(5, 150));
    EXPECT_EQ(panel->SelectedSlot(), kNoSlot);
    for (int i = 0; i < kSlotCount; ++i)
        EXPECT_FALSE(panel->Cell(i)->IsSelected()) << i;
    panel->SetEditsFromColor(MakeColor(0, 0, 0));
    EXPECT_EQ(panel->Slot(2).GetColor(), MakeColor(50, 60, 70));
}

TEST_F(PickPanelTest, SlotsSurviveARestart)
{
    panel->OnSelectSlot(0);
    panel->SetEditsFromColor(MakeColor(255, 0, 0));
    panel->OnClearSlot(1);
    // Destroying the panel is what writes the slots here. Keys count from 1, so slot 0 is
    // Custom01, and red is stored as 255.
    delete panel;
    QFile f(SettingsFilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(text.contains("[USERDEFCOLOR]")) << text.toStdString();
    EXPECT_TRUE(text.contains("Custom01=255")) << text.toStdString();
    EXPECT_TRUE(text.contains("Custom02=4278190080")) << text.toStdString();
    // A slot never set writes no key, while the cleared slot 1 writes a value that reloads as
    // empty.
    EXPECT_FALSE(text.contains("Custom03")) << text.toStdString();
    panel = host->MakePanel();
    EXPECT_EQ(panel->Cell(0)->GetColor(), 255u);
    EXPECT_EQ(panel->Cell(1)->GetColor(), kEmptySlotLook);
    EXPECT_FALSE(panel->Slot(1).HasColor());
}

// What the session's end calls: the slots reach the file while the panel
// lives on. Commands of other panels are not taken.
TEST_F(PickPanelTest, SaveUserColorsWritesTheSlots)
{
    panel->OnSelectSlot(3);
    panel->SetEditsFromColor(MakeColor(0, 128, 255));
    panel->SaveUserColors();
    ToolPanel* tool = panel;
    QFile f(SettingsFilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(text.contains("[USERDEFCOLOR]")) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::asprintf("Custom04=%u", MakeColor(0, 128, 255))))
        << text.toStdString();
    EXPECT_FALSE(tool->OnCommand(1059));
}

TEST_F(PickPanelTest, ColourCodeLineFollowsTheShownState)
{
    host->window.show();
    panel->show();
    EXPECT_TRUE(host->LineShown());
    panel->hide();
    EXPECT_FALSE(host->LineShown());
}

// Answers the colour dialog as soon as it is up: OK with `chosen`, or Cancel.
void AnswerColorDialog(bool ok, QColor chosen)
{
    QTimer::singleShot(0, [ok, chosen] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Color Picker by Huelet 2.0 Dialogue");
        dialog->setCurrentColor(chosen);
        if (ok)
            dialog->accept();
        else
            dialog->reject();
    });
}

TEST_F(PickPanelTest, ColourDialogCancelWritesNothingOkWritesSixteenKeys)
{
    FillCustomColors(0x00FFFFFFu);
    AnswerColorDialog(false, QColor(1, 2, 3));
    panel->OnColorDialog();
    EXPECT_EQ(panel->Well()->GetColor(), 0x00FFFFFFu);
    // Cancel leaves the colour and creates no settings file at all.
    EXPECT_FALSE(QFile::exists(SettingsFilePath()));

    AnswerColorDialog(true, QColor(10, 20, 30));
    panel->OnColorDialog();
    EXPECT_EQ(panel->Well()->GetColor(), MakeColor(10, 20, 30));
    QFile f(SettingsFilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(text.contains("[COMMONCOLORDLG]"));
    // 16777215 is the white filled in above, written under all sixteen keys.
    for (int n = 0; n < 16; ++n)
        EXPECT_TRUE(text.contains(QString::asprintf("Number%02d=16777215", n))) << n;
}

}  // namespace
