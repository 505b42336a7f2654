#pragma once
#include "base/Color.h"

#include <string>

// What the WCAG 2.x contrast ratio of two colours passes: AA and AAA for
// normal and for large text.
struct ContrastVerdict {
    int hundredths;  // the ratio truncated to two places: 452 for 4.529...
    bool aa, aaa, aaLarge, aaaLarge;
};
ContrastVerdict JudgeContrast(Color foreground, Color background);
// "4.52:1  AA  AA-large  AAA-large"
std::string ContrastText(const ContrastVerdict& verdict);

// `huelet contrast FG BG`: exit status 0 when the pair passes AA, 1 when not,
// 2 on a usage error (a colour that does not read among them).
int RunContrastCommand(int argc, char** argv);
std::string ContrastCommandUsage();
