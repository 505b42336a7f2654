#pragma once
#include "color/core/CodeStyle.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// One output line of the command line's colour tools: the hex code and the
// five styles tab-separated ("all"), the hex code alone, or one style.
struct CodeLineFormat {
    enum Kind { All, Hex, Style } kind = All;
    CodeStyle style = CodeStyleRgb;
};

// Longest line FormatCodeLine writes, terminator included.
inline constexpr std::size_t kCodeLineMax = 8 * kCodeTextMax;

// "all", "hex" or a style's command-line name; false for anything else.
bool ParseCodeLineFormat(std::string_view name, CodeLineFormat& format);
// The names ParseCodeLineFormat takes, in table order, `separator` between.
std::string CodeLineFormatNames(std::string_view separator);
// "[--style rgb|c|...|all]", as the usage texts write the option.
std::string StyleOptionUsage();
// The usage lines of `huelet code` and `huelet pick`, after "huelet ".
std::string CodeCommandUsage();
std::string PickCommandUsage();

// The NAME of "--style NAME" or "--style=NAME" at argv[k] (k then points at
// the last argument taken); nullopt when argv[k] is something else.
std::optional<std::string_view> TakeStyleOption(int argc, char** argv, int& k);

// Writes the line (without a newline) to `out`, returns its length.
std::size_t FormatCodeLine(Color color, const CodeLineFormat& format, char* out);
std::string FormatCodeLine(Color color, const CodeLineFormat& format);
