// The CSS Color 4 styles against values worked out apart from this code: a
// script deriving the sRGB and Bradford matrices from the chromaticities and
// taking OKLab straight from linear sRGB with the published matrices, and
// the CSS test suite's conversions of green #008000 (OKLab 51.975%
// -0.1403 0.10768, OKLCH hue 142.495).
#include "color/core/CodeStyle.h"
#include "color/core/ColorSpaceCss.h"

#include <gtest/gtest.h>

namespace {

struct CssCase {
    int r, g, b;
    const char* css;
    const char* hsl;
    const char* hwb;
    const char* lab;
    const char* lch;
    const char* oklab;
    const char* oklch;
};

const CssCase kCases[] = {
    {18, 52, 86, "rgb(18 52 86)", "hsl(210.0 65.4% 20.4%)", "hwb(210.0 7.1% 66.3%)",
     "lab(20.68 -2.28 -24.59)", "lch(20.68 24.70 264.71)", "oklab(0.3192 -0.0234 -0.0686)",
     "oklch(0.3192 0.0725 251.17)"},
    {0, 128, 0, "rgb(0 128 0)", "hsl(120.0 100.0% 25.1%)", "hwb(120.0 0.0% 49.8%)",
     "lab(46.28 -47.55 48.59)", "lch(46.28 67.98 134.38)", "oklab(0.5198 -0.1403 0.1077)",
     "oklch(0.5198 0.1769 142.50)"},
    {255, 0, 0, "rgb(255 0 0)", "hsl(0.0 100.0% 50.0%)", "hwb(0.0 0.0% 0.0%)",
     "lab(54.29 80.80 69.89)", "lch(54.29 106.84 40.86)", "oklab(0.6280 0.2249 0.1258)",
     "oklch(0.6280 0.2577 29.23)"},
    {0, 0, 255, "rgb(0 0 255)", "hsl(240.0 100.0% 50.0%)", "hwb(240.0 0.0% 0.0%)",
     "lab(29.57 68.29 -112.03)", "lch(29.57 131.20 301.36)", "oklab(0.4520 -0.0325 -0.3115)",
     "oklch(0.4520 0.3132 264.05)"},
    {255, 0, 255, "rgb(255 0 255)", "hsl(300.0 100.0% 50.0%)", "hwb(300.0 0.0% 0.0%)",
     "lab(60.17 93.54 -60.50)", "lch(60.17 111.40 327.11)", "oklab(0.7017 0.2746 -0.1692)",
     "oklch(0.7017 0.3225 328.36)"},
    {255, 128, 0, "rgb(255 128 0)", "hsl(30.1 100.0% 50.0%)", "hwb(30.1 0.0% 0.0%)",
     "lab(67.82 45.49 74.84)", "lch(67.82 87.58 58.71)", "oklab(0.7319 0.1119 0.1484)",
     "oklch(0.7319 0.1858 52.98)"},
    // Greys: no chroma at the printed places, so the hue is a plain 0.
    {255, 255, 255, "rgb(255 255 255)", "hsl(0 0.0% 100.0%)", "hwb(0 100.0% 0.0%)",
     "lab(100.00 0.00 0.00)", "lch(100.00 0.00 0)", "oklab(1.0000 0.0000 0.0000)",
     "oklch(1.0000 0.0000 0)"},
    {0, 0, 0, "rgb(0 0 0)", "hsl(0 0.0% 0.0%)", "hwb(0 0.0% 100.0%)", "lab(0.00 0.00 0.00)",
     "lch(0.00 0.00 0)", "oklab(0.0000 0.0000 0.0000)", "oklch(0.0000 0.0000 0)"},
    {128, 128, 128, "rgb(128 128 128)", "hsl(0 0.0% 50.2%)", "hwb(0 50.2% 49.8%)",
     "lab(53.59 0.00 0.00)", "lch(53.59 0.00 0)", "oklab(0.5999 0.0000 0.0000)",
     "oklch(0.5999 0.0000 0)"},
    // Tiny values keep their places; hue 3.75 is a tie and goes up.
    {1, 0, 0, "rgb(1 0 0)", "hsl(0.0 100.0% 0.2%)", "hwb(0.0 0.0% 99.6%)", "lab(0.06 0.27 0.10)",
     "lch(0.06 0.29 19.70)", "oklab(0.0422 0.0151 0.0085)", "oklch(0.0422 0.0173 29.23)"},
    {16, 1, 0, "rgb(16 1 0)", "hsl(3.8 100.0% 3.1%)", "hwb(3.8 0.0% 93.7%)", nullptr, nullptr,
     nullptr, nullptr},
    // A hue just under 360 stays under it.
    {255, 0, 1, "rgb(255 0 1)", "hsl(359.8 100.0% 50.0%)", "hwb(359.8 0.0% 0.0%)", nullptr, nullptr,
     nullptr, nullptr},
};

TEST(CssCodeStyle, TextsMatchIndependentConversions)
{
    for (const auto& k : kCases) {
        SCOPED_TRACE(testing::Message() << "colour " << k.r << "," << k.g << "," << k.b);
        const Color color = MakeColor(k.r, k.g, k.b);
        const std::pair<CodeStyle, const char*> expected[] = {
            {CodeStyleCss, k.css},     {CodeStyleHsl, k.hsl}, {CodeStyleHwb, k.hwb},
            {CodeStyleLab, k.lab},     {CodeStyleLch, k.lch}, {CodeStyleOklab, k.oklab},
            {CodeStyleOklch, k.oklch},
        };
        for (const auto& [style, text] : expected)
            if (text) {
                EXPECT_EQ(FormatCodeText(color, style), text);
            }
    }
}

// A number that rounded to zero and kept its minus sign.
bool HasNegativeZero(const std::string& text)
{
    for (std::size_t at = text.find('-'); at != std::string::npos; at = text.find('-', at + 1)) {
        std::size_t end = at + 1;
        while (end < text.size() && (text[end] == '0' || text[end] == '.'))
            ++end;
        if (end == text.size() || text[end] < '1' || text[end] > '9')
            return true;
    }
    return false;
}

// Across the cube: the text fits the label's buffer, no "-0.00", no hue of
// 360, and the hue is a plain 0 exactly for the greys.
TEST(CssCodeStyle, EveryColourGivesAWellFormedText)
{
    char text[kCodeTextMax];
    for (int r = 0; r < 256; r += 9)
        for (int g = 0; g < 256; g += 7)
            for (int b = 0; b < 256; b += 3) {
                const Color color = MakeColor(r, g, b);
                for (const auto& info : kCodeStyles) {
                    if (info.group != CodeStyleGroup::Css)
                        continue;
                    const std::size_t n = FormatCodeText(color, info.style, text);
                    ASSERT_LT(n, kCodeTextMax);
                    const std::string s(text, n);
                    ASSERT_FALSE(HasNegativeZero(s)) << s;
                    ASSERT_EQ(s.find(" 360"), std::string::npos) << s;
                    ASSERT_EQ(s.find("(360"), std::string::npos) << s;
                    if (info.style == CodeStyleHsl || info.style == CodeStyleHwb) {
                        ASSERT_EQ(s.starts_with("hsl(0 ") || s.starts_with("hwb(0 "),
                                  IsGrey(r, g, b))
                            << s;
                    }
                }
            }
}

TEST(CssCodeStyle, NamesFindTheStyles)
{
    const struct {
        const char* name;
        CodeStyle style;
    } cases[] = {{"css", CodeStyleCss},     {"hsl", CodeStyleHsl}, {"hwb", CodeStyleHwb},
                 {"lab", CodeStyleLab},     {"lch", CodeStyleLch}, {"oklab", CodeStyleOklab},
                 {"oklch", CodeStyleOklch}, {"hsi", CodeStyleHsi}};
    for (const auto& c : cases) {
        ASSERT_TRUE(FindCodeStyleByName(c.name)) << c.name;
        EXPECT_EQ(FindCodeStyleByName(c.name)->style, c.style) << c.name;
    }
    EXPECT_EQ(FindCodeStyleByName("OKLCH"), nullptr);
    // The five keep their texts beside the CSS codes of the same colour.
    EXPECT_EQ(FormatCodeText(MakeColor(1, 2, 3), CodeStyleRgb), "RGB (1,2,3)");
    EXPECT_EQ(FormatCodeText(MakeColor(1, 2, 3), CodeStyleCss), "rgb(1 2 3)");
}

TEST(CssCodeStyle, ContrastRatioFollowsWcag)
{
    EXPECT_DOUBLE_EQ(ContrastRatio(MakeColor(0, 0, 0), MakeColor(255, 255, 255)), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(MakeColor(255, 255, 255), MakeColor(0, 0, 0)), 21.0);
    EXPECT_NEAR(ContrastRatio(MakeColor(0x76, 0x76, 0x76), MakeColor(255, 255, 255)), 4.5422, 1e-4);
    EXPECT_DOUBLE_EQ(RelativeLuminance(MakeColor(255, 255, 255)), 1.0);
}

}  // namespace
