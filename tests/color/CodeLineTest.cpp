// Lines of `huelet code` and `huelet pick`: style lists, templates, contrast.
#include "color/core/CodeLine.h"
#include "color/core/ContrastCommand.h"

#include <gtest/gtest.h>

namespace {

// 18, 52, 86 is 0x123456, the colour that every expected line below describes.
const Color kColor = MakeColor(18, 52, 86);

TEST(CodeLine, StyleListsWriteTheirFieldsInOrder)
{
    const struct {
        const char* names;
        const char* line;  // null: refused
    } cases[] = {
        {"all",
         "#123456\tRGB (18,52,86)\t 0x123456\t $123456\tHSI (148,166,52)\tCMY (237,203,169)"},
        {"hex,oklch,hsl", "#123456\toklch(0.3192 0.0725 251.17)\thsl(210.0 65.4% 20.4%)"},
        {"css", "rgb(18 52 86)"},
        {"hwb,hwb", "hwb(210.0 7.1% 66.3%)\thwb(210.0 7.1% 66.3%)"},
        {"lab,lch,oklab",
         "lab(20.68 -2.28 -24.59)\tlch(20.68 24.70 264.71)\toklab(0.3192 -0.0234 -0.0686)"},
        {"delphi,c", " $123456\t 0x123456"},
        {"hex,", nullptr},
        {",hex", nullptr},
        {"", nullptr},
        {"OKLCH", nullptr},
        {"hex oklch", nullptr},
        {"okL", nullptr},  // channels belong to templates
    };
    // Names are comma-separated and come out as tab-separated fields in list order, repeats
    // included. An empty item at either end, an empty list, upper-case names, a space separator
    // and template channel names such as okL are all refused. Each accepted line must also fit
    // within format.maxLength.
    for (const auto& c : cases) {
        CodeLineFormat format;
        const bool ok = ParseCodeLineFormat(c.names, format);
        EXPECT_EQ(ok, c.line != nullptr) << c.names;
        if (ok && c.line) {
            EXPECT_EQ(FormatCodeLine(kColor, format), c.line) << c.names;
            EXPECT_LE(FormatCodeLine(kColor, format).size(), format.maxLength) << c.names;
        }
    }
    // A default-constructed format gives the same line as the list all.
    EXPECT_EQ(FormatCodeLine(kColor, CodeLineFormat{}), cases[0].line);
}

TEST(CodeLine, TemplatesFillEveryField)
{
    const struct {
        const char* text;
        const char* line;  // null: refused
    } cases[] = {
        {"oklch({okL} {okC} {okH})", "oklch(0.3192 0.0725 251.17)"},
        {"{r},{g},{b}", "18,52,86"},
        {"0x{rx}{gx}{bx}", "0x123456"},
        {"{hsiH}/{hsiS}/{hsiI} {cmyC}/{cmyM}/{cmyY}", "148/166/52 237/203/169"},
        {"{hslH} {hslS} {hslL} {hwbH} {hwbW} {hwbB}", "210.0 65.4 20.4 210.0 7.1 66.3"},
        {"{labL} {labA} {labB} {lchL} {lchC} {lchH}", "20.68 -2.28 -24.59 20.68 24.70 264.71"},
        {"{okL} {okA} {okB}", "0.3192 -0.0234 -0.0686"},
        {"{hex} = {oklch}", "#123456 = oklch(0.3192 0.0725 251.17)"},
        {"{{{r}}}", "{18}"},
        {"no fields", "no fields"},
        {"", ""},
        {"{", nullptr},
        {"}", nullptr},
        {"{r", nullptr},
        {"{R}", nullptr},
        {"{}", nullptr},
        {"{r}}", nullptr},
        {"{ r}", nullptr},
    };
    // A doubled brace is a literal brace, so {{{r}}} gives {18}. A lone or unmatched brace, an
    // empty field, a space inside braces, and an unknown or wrongly cased name are all refused.
    // error is set exactly when parsing fails.
    for (const auto& c : cases) {
        CodeLineFormat format;
        std::string error;
        const bool ok = ParseCodeTemplate(c.text, format, error);
        EXPECT_EQ(ok, c.line != nullptr) << c.text;
        EXPECT_EQ(error.empty(), ok) << c.text;
        if (ok && c.line) {
            EXPECT_EQ(FormatCodeLine(kColor, format), c.line) << c.text;
        }
    }
    // A grey's hues are a plain 0 in fields as in the styles.
    CodeLineFormat grey;
    std::string error;
    ASSERT_TRUE(ParseCodeTemplate("{hslH} {hwbH} {lchH} {okH}", grey, error));
    EXPECT_EQ(FormatCodeLine(MakeColor(9, 9, 9), grey), "0 0 0 0");
}

TEST(CodeLine, OverlongListsAndTemplatesAreRefused)
{
    CodeLineFormat format;
    std::string error;
    std::string many = "hex";
    // Adding ,hex until the text is longer than kCodeFormatArgMax makes an overlong list. For
    // templates the limit is inclusive: exactly kCodeFormatArgMax characters pass and one more
    // fails.
    while (many.size() <= kCodeFormatArgMax)
        many += ",hex";
    EXPECT_FALSE(ParseCodeLineFormat(many, format));
    EXPECT_FALSE(ParseCodeTemplate(std::string(kCodeFormatArgMax + 1, 'x'), format, error));
    EXPECT_TRUE(ParseCodeTemplate(std::string(kCodeFormatArgMax, 'x'), format, error));
}

TEST(Contrast, RatiosAreTruncatedAndLevelsFollow)
{
    const struct {
        Color fg, bg;
        const char* text;
    } cases[] = {
        {MakeColor(0, 0, 0), MakeColor(255, 255, 255), "21.00:1  AA  AAA  AA-large  AAA-large"},
        {MakeColor(255, 255, 255), MakeColor(0, 0, 0), "21.00:1  AA  AAA  AA-large  AAA-large"},
        {MakeColor(0x76, 0x76, 0x76), MakeColor(255, 255, 255), "4.54:1  AA  AA-large  AAA-large"},
        {MakeColor(0x77, 0x77, 0x77), MakeColor(255, 255, 255), "4.47:1  AA-large"},
        {MakeColor(0x59, 0x59, 0x59), MakeColor(255, 255, 255),
         "7.00:1  AA  AAA  AA-large  AAA-large"},
        // 3.998 is not 4.00.
        {MakeColor(255, 0, 0), MakeColor(255, 255, 255), "3.99:1  AA-large"},
        {MakeColor(0x94, 0x94, 0x94), MakeColor(255, 255, 255), "3.03:1  AA-large"},
        {MakeColor(200, 200, 200), MakeColor(255, 255, 255), "1.67:1"},
        {MakeColor(255, 255, 255), MakeColor(255, 255, 255), "1.00:1"},
    };
    // By these cases the ratio is truncated to two places, not rounded, and it is the same
    // whichever colour is the foreground. The levels follow the ratio: 4.54 earns AA and
    // AAA-large, 4.47 only AA-large, 7.00 adds AAA, and below 3 none apply.
    for (const auto& c : cases)
        EXPECT_EQ(ContrastText(JudgeContrast(c.fg, c.bg)), c.text) << c.text;
}

}  // namespace
