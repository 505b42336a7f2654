/*
 * Tests the controls without real input: the frame rectangles of the outline animation and that
 * playing it restores a fake screen, how ColorCodeLabel re-formats its stored colour and fits its
 * font, and how ImageButton takes its size from artwork. kFramesCases pairs each start and end
 * rectangle with frames traced by hand from a per-step delta of (to - from) / steps, truncated
 * toward zero.
 */
#include "controls/ui/AnimateOutline.h"
#include "color/core/CodeStyle.h"
#include "controls/ui/ColorCodeLabel.h"
#include "controls/ui/DialogFont.h"
#include "controls/ui/ImageButton.h"
#include "support/GlobalState.h"
#include "support/TestPattern.h"

#include <gtest/gtest.h>

namespace {

// One animation case: the first frames are compared in order and the last one separately, since
// some cases stop short of the target.
struct FramesCase {
    const char* name;
    OutlineRect from, to;
    int steps;
    std::vector<OutlineRect> firstFrames;
    OutlineRect last;
};

// Opening: x grows by 100 / 20 = 5 a step and the right edge by (300 - 20) / 20 = 14, so frame 0
// is 5,5,34,34 and frame 19 lands on 100,100,300,300. Truncation: 7 / 2 = 3 and -7 / 2 = -3, so
// two steps end at 6,-6,16,4, one short of the target.
const FramesCase kFramesCases[] = {
    {"opening",
     {0, 0, 20, 20},
     {100, 100, 300, 300},
     20,
     {{5, 5, 34, 34}, {10, 10, 48, 48}},
     {100, 100, 300, 300}},
    {"closing shrinks toward the small one",
     {100, 100, 300, 300},
     {0, 0, 20, 20},
     20,
     {{95, 95, 286, 286}},
     {0, 0, 20, 20}},
    {"truncation falls short", {0, 0, 10, 10}, {7, -7, 17, 3}, 2, {{3, -3, 13, 7}}, {6, -6, 16, 4}},
    {"one step lands on the target", {0, 0, 1, 1}, {50, 60, 70, 80}, 1, {}, {50, 60, 70, 80}},
    {"zero steps count as one", {0, 0, 1, 1}, {50, 60, 70, 80}, 0, {}, {50, 60, 70, 80}},
};

TEST(AnimateOutline, FramesStepByTruncatedDeltas)
{
    for (const FramesCase& c : kFramesCases) {
        // The step count is narrowed to 8 bits, the type OutlineFrames takes.
        const auto frames = OutlineFrames(c.from, c.to, static_cast<std::uint8_t>(c.steps));
        ASSERT_EQ(frames.size(), static_cast<std::size_t>(c.steps == 0 ? 1 : c.steps)) << c.name;
        for (std::size_t i = 0; i < c.firstFrames.size(); ++i)
            EXPECT_EQ(frames[i], c.firstFrames[i]) << c.name << " frame " << i;
        EXPECT_EQ(frames.back(), c.last) << c.name;
    }
}

TEST(AnimateOutline, LeavesTheScreenAsItWas)
{
    ScopedFakeScreen screen(QSize(320, 320));
    screen->picture() = TestPattern(QSize(320, 320));
    // copy() detaches the baseline, so drawing on the fake screen afterwards cannot change it.
    const QImage before = screen->picture().copy();
    AnimateOutline(OutlineRect{0, 0, 20, 20}, OutlineRect{100, 100, 300, 300}, 20);
    EXPECT_EQ(screen->picture(), before);
}

TEST(ColorCodeLabel, RestylesTheStoredColourAtOnce)
{
    ColorCodeLabel label(QStringLiteral(" RGB (255,255,255)"));
    EXPECT_EQ(label.text(), QStringLiteral(" RGB (255,255,255)"));
    const auto styled = [](CodeStyle style) {
        return
            [style](Color color) { return QString::fromStdString(FormatCodeText(color, style)); };
    };
    // FormatColor stores the colour under the RGB style; every later SetFormatter must re-format
    // that same colour without a new FormatColor.
    label.SetFormatter(styled(CodeStyleRgb));
    // 18,52,86 is 0x123456. CMY is 255 minus each part, 237,203,169, and the last HSI figure is
    // the mean (18 + 52 + 86) / 3 = 52.
    label.FormatColor(MakeColor(18, 52, 86));
    const struct {
        CodeStyle style;
        const char* text;
    } cases[] = {{CodeStyleC, " 0x123456"},          {CodeStyleDelphi, " $123456"},
                 {CodeStyleHsi, "HSI (148,166,52)"}, {CodeStyleCmy, "CMY (237,203,169)"},
                 {CodeStyleRgb, "RGB (18,52,86)"},   {CodeStyleC, " 0x123456"}};
    // The table ends on the C style again, so switching back must reproduce the first text.
    for (const auto& c : cases) {
        label.SetFormatter(styled(c.style));
        EXPECT_EQ(label.CodeText().toStdString(), c.text);
        EXPECT_EQ(label.text().toStdString(), c.text);
    }
}

// The code-style label's size: the widest codes are shown whole in a fitted
// font, the design's codes keep the dialog's font, and a short text after a
// long one gets it back.
TEST(ColorCodeLabel, ShowsTheWidestCodesWhole)
{
    QWidget parent;
    parent.setFont(DialogFont());
    auto* label = new ColorCodeLabel(QStringLiteral(" RGB (255,255,255)"), &parent);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setGeometry(90, 268, 137, 20);
    const QString dialogFont = label->font().toString();
    EXPECT_EQ(label->font(), parent.font());
    const auto shownWhole = [label] {
        const QFontMetrics metrics(label->font());
        // Half an 'x' advance is held back as an indent, so a text counts as whole only with that
        // much room to spare.
        const int indent = metrics.horizontalAdvance(QLatin1Char('x')) / 2;
        return metrics.horizontalAdvance(label->text()) <= label->contentsRect().width() - indent &&
               metrics.height() <= label->contentsRect().height();
    };
    // These codes are too long for the label in the dialog's font. The label may shrink its font,
    // but the stored code text must stay exactly as set.
    for (const char* text :
         {"lab(100.00 -128.00 -128.00)", "oklab(0.4520 -0.0325 -0.3115)",
          "oklch(0.6280 0.2577 329.23)", "hwb(359.8 100.0% 100.0%)", "lch(100.00 131.20 301.36)"}) {
        label->SetCodeText(QString::fromLatin1(text));
        EXPECT_TRUE(shownWhole()) << text;
        EXPECT_EQ(label->CodeText().toStdString(), text);
    }
    // After the long codes, these short ones must bring back exactly the dialog's font, compared
    // through its string form.
    for (const char* text :
         {"RGB (255,255,255)", "CMY (255,255,255)", " 0xFFFFFF", "rgb(255 255 255)"}) {
        label->SetCodeText(QString::fromLatin1(text));
        EXPECT_TRUE(shownWhole()) << text;
        EXPECT_EQ(label->font().toString().toStdString(), dialogFont.toStdString()) << text;
    }
}

// Each strip's image size comes from the artwork table, and the button
// takes it; anything that is not a bitmap strip is refused.
TEST(ImageButton, ArtworkGivesTheButtonItsSize)
{
    const struct {
        int id;
        bool loads;
        QSize size;
    } cases[] = {{188, true, {18, 20}}, {145, true, {100, 33}}, {159, true, {73, 21}},
                 {165, true, {22, 21}}, {128, false, {}},       {999, false, {}}};
    for (const auto& c : cases) {
        ImageButton button;
        // An odd starting size makes a refused load visible, because the size must then stay 5 by
        // 5.
        button.resize(5, 5);
        EXPECT_EQ(button.LoadArtwork(c.id), c.loads) << c.id;
        EXPECT_EQ(button.size(), c.loads ? c.size : QSize(5, 5)) << c.id;
    }
}

}  // namespace
