/*
 * Drives the swatch windows that the panel toggles through the fake host and fake screen. Clicking
 * a cell sets the panel's colour and hex text, while grid lines give black and the bottom filler
 * gives grey. The hover preview follows the cursor and flips above it near the bottom. Open
 * windows dock down the main window's right edge, the newest on top.
 */
#include "PickPanelFixture.h"

#include "color/ui/ColorWell.h"
#include "color/ui/SwatchDialog.h"
#include "color/core/SwatchPictures.h"

#include <QTest>

namespace {

// Cells are laid out sixteen to a row and indexed row by row.
QPoint CellCentre(int row, int column) { return SwatchCellRect(row * 16 + column).center(); }

TEST_F(PickPanelTest, WebRowOneColumnOneGives330000)
{
    panel->ToggleSwatch(SwatchKind::Web);
    SwatchDialog* web = panel->Swatch(SwatchKind::Web);
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->windowTitle(), "Web");
    EXPECT_EQ(web->size(), QSize(129, 113));
    QTest::mouseClick(web->childAt(CellCentre(0, 0)), Qt::LeftButton, {}, CellCentre(0, 0));
    EXPECT_EQ(panel->Well()->GetColor(), MakeColor(0x33, 0, 0));
    EXPECT_EQ(host->hex.text(), "#330000");
}

// Every cell of every window gives its table colour; grid lines give black
// and the filler its grey.
TEST_F(PickPanelTest, EveryCellClickGivesItsTableColour)
{
    for (const auto& info : kSwatches) {
        panel->ToggleSwatch(info.kind);
        SwatchDialog* dialog = panel->Swatch(info.kind);
        ASSERT_NE(dialog, nullptr);
        const auto colours = SwatchColors(info.kind);
        for (std::size_t i = 0; i < colours.size(); ++i) {
            // Three right and two down from a cell's corner lies inside the cell, clear of its
            // grid lines.
            const QPoint at = SwatchCellRect(static_cast<int>(i)).topLeft() + QPoint(3, 2);
            dialog->OnPalettePress(at);
            const std::uint32_t c = colours[i];
            // Table entries are packed as 0xRRGGBB.
            ASSERT_EQ(panel->Well()->GetColor(), MakeColor(c >> 16, (c >> 8) & 0xFF, c & 0xFF))
                << info.title << " cell " << i;
        }
        // (8, 8) falls on a grid line, which reads as black.
        dialog->OnPalettePress({8, 8});
        EXPECT_EQ(panel->Well()->GetColor(), 0u);
        // Mac has no filler strip at the bottom; every other window gives grey 212, 208, 200
        // there.
        if (info.kind != SwatchKind::Mac) {
            dialog->OnPalettePress({120, dialog->height() - 4});
            EXPECT_EQ(panel->Well()->GetColor(), MakeColor(212, 208, 200)) << info.title;
        }
        // A second toggle closes the window, after which the panel reports none.
        panel->ToggleSwatch(info.kind);
        EXPECT_EQ(panel->Swatch(info.kind), nullptr);
    }
}

TEST_F(PickPanelTest, PreviewFollowsTheCursorAndJumpsAboveNearTheBottom)
{
    panel->ToggleSwatch(SwatchKind::Mac);
    SwatchDialog* mac = panel->Swatch(SwatchKind::Mac);
    mac->OnPaletteMouseMove({40, 20});
    // The preview sits 10 left of and 5 below the cursor while it still fits in the window.
    EXPECT_EQ(mac->PreviewBox()->geometry(), QRect(30, 25, 25, 25));
    mac->OnPaletteMouseMove({40, 104});  // 129 >= 104 + 25
    EXPECT_EQ(mac->PreviewBox()->pos(), QPoint(30, 109));
    // One pixel lower the fit fails and the box jumps above the cursor, to y 77.
    mac->OnPaletteMouseMove({40, 105});
    EXPECT_EQ(mac->PreviewBox()->pos(), QPoint(30, 77));
    const QImage preview = mac->PreviewBox()->grab().toImage();
    // The preview's centre shows the picture's pixel under the cursor.
    EXPECT_EQ(preview.pixel(12, 12), mac->Picture().pixel(40, 105));
}

TEST_F(PickPanelTest, SwatchWindowsDockDownTheRightEdge)
{
    host->window.move(100, 50);
    host->window.show();
    const QRect main = host->window.frameGeometry();
    panel->ToggleSwatch(SwatchKind::Web);
    SwatchDialog* web = panel->Swatch(SwatchKind::Web);
    // The first window docks at the main frame's right edge, aligned to its top.
    EXPECT_EQ(web->frameGeometry().topLeft(), QPoint(main.right() + 1, main.top()));
    panel->ToggleSwatch(SwatchKind::Adobe);
    SwatchDialog* adobe = panel->Swatch(SwatchKind::Adobe);
    EXPECT_EQ(adobe->frameGeometry().topLeft(), QPoint(main.right() + 1, main.top()));
    // The newly opened window takes the top and pushes the earlier one down by its own frame
    // height.
    EXPECT_EQ(web->frameGeometry().top(), main.top() + adobe->frameGeometry().height());
    // The close box destroys the window; the button then opens a fresh one.
    web->close();
    // close() only schedules deletion; flushing deferred deletes lets the panel see the window
    // gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(panel->Swatch(SwatchKind::Web), nullptr);
    panel->ToggleSwatch(SwatchKind::Web);
    EXPECT_NE(panel->Swatch(SwatchKind::Web), nullptr);
}

}  // namespace
