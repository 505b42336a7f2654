/*
 * Pins the fixed texts of the RGB, C, Delphi, HSI and CMY code styles, and the hex text, to worked
 * colours. It checks the CMY channel rule for every grey and keeps HSI values in range over a
 * sampled cube. It also tests parsing of hex and decimal colour text, and checks that the style
 * table has one row per style, with RGB as the fallback.
 */
#include "color/core/CodeStyle.h"
#include "color/core/ColorSpace.h"

#include <gtest/gtest.h>

namespace {

// One colour and the exact text each style must produce for it.
struct CodeCase {
    int r, g, b;
    const char* rgb;
    const char* c;
    const char* delphi;
    const char* hsi;
    const char* cmy;
    const char* hex;
};

// Examples whose texts are fixed by the exact single/double arithmetic.
const CodeCase kCases[] = {
    {18, 52, 86, "RGB (18,52,86)", " 0x123456", " $123456", "HSI (148,166,52)", "CMY (237,203,169)",
     "#123456"},
    {0, 0, 0, "RGB (0,0,0)", " 0x000000", " $000000", "HSI (0,0,0)", "CMY (255,255,255)",
     "#000000"},
    {255, 255, 255, "RGB (255,255,255)", " 0xFFFFFF", " $FFFFFF", "HSI (0,0,255)", "CMY (0,0,0)",
     "#FFFFFF"},
    {128, 128, 128, "RGB (128,128,128)", " 0x808080", " $808080", "HSI (0,0,128)",
     "CMY (126,126,126)", "#808080"},
    {255, 0, 0, "RGB (255,0,0)", " 0xFF0000", " $FF0000", "HSI (0,255,85)", "CMY (0,255,255)",
     "#FF0000"},
    {0, 255, 0, "RGB (0,255,0)", " 0x00FF00", " $00FF00", "HSI (84,255,85)", "CMY (255,0,255)",
     "#00FF00"},
    {0, 0, 255, "RGB (0,0,255)", " 0x0000FF", " $0000FF", "HSI (169,255,85)", "CMY (255,255,0)",
     "#0000FF"},
    {255, 128, 0, "RGB (255,128,0)", " 0xFF8000", " $FF8000", "HSI (21,255,127)", "CMY (0,126,255)",
     "#FF8000"},
    {100, 150, 200, "RGB (100,150,200)", " 0x6496C8", " $6496C8", "HSI (148,84,150)",
     "CMY (154,104,54)", "#6496C8"},
    {1, 0, 0, "RGB (1,0,0)", " 0x010000", " $010000", "HSI (0,255,0)", "CMY (254,255,255)",
     "#010000"},
};

TEST(CodeStyle, TextsOfEveryStyleMatchTheExamples)
{
    for (const auto& k : kCases) {
        SCOPED_TRACE(testing::Message() << "colour " << k.r << "," << k.g << "," << k.b);
        const Color color = MakeColor(k.r, k.g, k.b);
        EXPECT_EQ(FormatCodeText(color, CodeStyleRgb), k.rgb);
        EXPECT_EQ(FormatCodeText(color, CodeStyleC), k.c);
        EXPECT_EQ(FormatCodeText(color, CodeStyleDelphi), k.delphi);
        EXPECT_EQ(FormatCodeText(color, CodeStyleHsi), k.hsi);
        EXPECT_EQ(FormatCodeText(color, CodeStyleCmy), k.cmy);
        EXPECT_EQ(FormatHexText(color), k.hex);
    }
}

// 255 - X for 0..48, the even X of 50..94 and 255; 254 - X for the odd X of
// 49..93 and every X of 95..254.
TEST(CodeStyle, CmyChannelRuleHoldsForEveryValue)
{
    // Greys test the rule on all 256 values. 49 is odd and gives 254 - 49 = 205, 50 is even and
    // gives 255 - 50 = 205, and 128 gives 126, as in the examples above.
    for (int x = 0; x <= 255; ++x) {
        const bool full = x <= 48 || x == 255 || (x <= 94 && x % 2 == 0);
        const int expected = full ? 255 - x : 254 - x;
        const CmyText t = CmyTextValues(x, x, x);
        EXPECT_EQ(t.c, expected) << "X=" << x;
        EXPECT_EQ(t.m, expected) << "X=" << x;
        EXPECT_EQ(t.y, expected) << "X=" << x;
    }
}

TEST(CodeStyle, HueStaysInRangeAcrossTheCube)
{
    // Every HSI text value lies in 0..255 and H' never reaches 255. Steps of 3
    // include the green = blue colours (3,11,11 among them) where single
    // rounding pushed the arccos argument past -1 and the hue became NaN.
    EXPECT_EQ(FormatCodeText(MakeColor(3, 11, 11), CodeStyleHsi), "HSI (127,163,8)");
    EXPECT_EQ(FormatCodeText(MakeColor(11, 3, 3), CodeStyleHsi), "HSI (0,119,5)");
    // Every red value is tried, with green and blue in steps of 3. ASSERT stops at the first value
    // out of range instead of reporting thousands.
    for (int r = 0; r < 256; r += 1)
        for (int g = 0; g < 256; g += 3)
            for (int b = 0; b < 256; b += 3) {
                const HsiText t = HsiTextValues(r, g, b);
                ASSERT_GE(t.h, 0);
                ASSERT_LE(t.h, 254) << r << "," << g << "," << b;
                ASSERT_GE(t.s, 0);
                ASSERT_LE(t.s, 255);
                ASSERT_GE(t.i, 0);
                ASSERT_LE(t.i, 255);
            }
}

TEST(CodeStyle, ParsesTheThreeColourForms)
{
    struct {
        const char* text;
        bool ok;
        Color color;
    } const cases[] = {
        {"123456", true, MakeColor(0x12, 0x34, 0x56)},
        {"#abcdef", true, MakeColor(0xAB, 0xCD, 0xEF)},
        {"18,52,86", true, MakeColor(18, 52, 86)},
        {"0,0,255", true, MakeColor(0, 0, 255)},
        {"12345", false, 0},
        {"#12345G", false, 0},
        {"256,0,0", false, 0},
        {"1,2", false, 0},
        {"1,2,3,", false, 0},
        {"1,,3", false, 0},
        {"18, 52, 86", true, MakeColor(18, 52, 86)},
        {" \t#123456 ", true, MakeColor(0x12, 0x34, 0x56)},
        {"  18,\t52,  86\t", true, MakeColor(18, 52, 86)},
        {"1 ,2,3", false, 0},
        {"1,2 3,4", false, 0},
        {"12 3456", false, 0},
        {"1, ,3", false, 0},
        {" ", false, 0},
        {"", false, 0},
    };
    // The accepted forms are six hex digits with an optional #, or three decimals up to 255
    // separated by commas. Spaces or tabs may follow a comma or surround the whole text. They may
    // not come before a comma, split a number or hex run, or fill an empty field.
    for (const auto& c : cases) {
        const auto parsed = ParseColorText(c.text);
        EXPECT_EQ(parsed.has_value(), c.ok) << c.text;
        if (c.ok && parsed) {
            EXPECT_EQ(*parsed, c.color) << c.text;
        }
    }
}

// One row per style: each name finds its row, each style its own row, and a
// value outside the enum falls back to the first (RGB).
TEST(CodeStyle, EachStyleHasOneRow)
{
    // Lookup by name must return the very row in kCodeStyles, and CodeStyleInfoOf for each style
    // must return that same row. An upper-case RGB finds nothing.
    for (const CodeStyleInfo& info : kCodeStyles) {
        ASSERT_TRUE(FindCodeStyleByName(info.cliName)) << info.cliName;
        EXPECT_EQ(FindCodeStyleByName(info.cliName), &info) << info.cliName;
        EXPECT_EQ(&CodeStyleInfoOf(info.style), &info) << info.cliName;
    }
    EXPECT_EQ(FindCodeStyleByName("RGB"), nullptr);
    EXPECT_EQ(FindCodeStyleByName("hex"), nullptr) << "hex is no style of its own";
    // Values 3, -1 and 99 all resolve to the RGB row, and FormatCodeText with 7 writes the RGB
    // text.
    EXPECT_EQ(CodeStyleInfoOf(static_cast<CodeStyle>(3)).style, CodeStyleRgb);
    EXPECT_EQ(CodeStyleInfoOf(static_cast<CodeStyle>(-1)).style, CodeStyleRgb);
    EXPECT_EQ(CodeStyleInfoOf(static_cast<CodeStyle>(99)).style, CodeStyleRgb);
    EXPECT_EQ(FormatCodeText(MakeColor(18, 52, 86), static_cast<CodeStyle>(7)), "RGB (18,52,86)");
}

}  // namespace
