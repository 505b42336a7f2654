/*
 * Judges and prints the WCAG contrast of two colours for the contrast command. RunContrastCommand
 * parses both arguments and passes them to JudgeContrast. JudgeContrast truncates the ratio from
 * ContrastRatio to whole hundredths and sets the four pass flags from that one integer.
 * ContrastText formats the same integer, so the printed figure and the verdict cannot disagree.
 */
#include "color/core/ContrastCommand.h"

#include "color/core/CodeStyle.h"
#include "color/core/ColorSpaceCss.h"

#include <cmath>
#include <cstdio>

ContrastVerdict JudgeContrast(Color foreground, Color background)
{
    // Truncated, never rounded up: 4.499 is not 4.5. The tiny allowance only
    // keeps a ratio that is exactly 21 or 4.5 on paper from landing a hair
    // under it in binary.
    const double ratio = ContrastRatio(foreground, background) + 1e-9;
    // The flags compare this integer, not the double: a ratio of 4.4999 gives 449 and fails AA,
    // while 4.529 gives 452 and passes.
    const int hundredths = static_cast<int>(std::floor(ratio * 100.0));
    return {hundredths, hundredths >= 450, hundredths >= 700, hundredths >= 300, hundredths >= 450};
}

std::string ContrastText(const ContrastVerdict& verdict)
{
    char ratio[16];
    // 452 prints as "4.52:1" and 2100 as "21.00:1", which fits the buffer.
    std::snprintf(ratio, sizeof ratio, "%d.%02d:1", verdict.hundredths / 100,
                  verdict.hundredths % 100);
    std::string text = ratio;
    const struct {
        bool passed;
        const char* name;
    } levels[] = {{verdict.aa, "AA"},
                  {verdict.aaa, "AAA"},
                  {verdict.aaLarge, "AA-large"},
                  {verdict.aaaLarge, "AAA-large"}};
    // Each passed level is appended in this order, after two spaces.
    for (const auto& level : levels)
        if (level.passed)
            text += std::string("  ") + level.name;
    return text;
}

std::string ContrastCommandUsage() { return "contrast FG BG"; }

int RunContrastCommand(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "Usage: huelet %s\n", ContrastCommandUsage().c_str());
        return 2;
    }
    Color colors[2];
    for (int k = 0; k < 2; ++k) {
        const auto color = ParseColorText(argv[k]);
        if (!color) {
            std::fprintf(stderr,
                         "huelet contrast: not a colour: argument %d (RRGGBB, #RRGGBB or R,G,B)\n",
                         k + 1);
            return 2;
        }
        colors[k] = *color;
    }
    const ContrastVerdict verdict = JudgeContrast(colors[0], colors[1]);
    std::printf("%s\n", ContrastText(verdict).c_str());
    // A failed AA is status 1, which keeps it apart from the usage errors' 2.
    return verdict.aa ? 0 : 1;
}
