#pragma once
#include "color/core/CodeChannels.h"
#include "color/core/CodeStyle.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One output line of the command line's colour tools: styles tab-separated
// (by default "all": the hex code and the five), or a template of the
// user's own with {field}s.
struct CodePart {
    enum Kind { Text, Hex, Style, Channel } kind = Text;
    CodeStyle style = CodeStyleRgb;
    CodeChannel channel = CodeChannel::R;
    std::string text;  // of a Text part
};

struct CodeLineFormat {
    CodeLineFormat();  // "all"
    std::vector<CodePart> parts;
    std::size_t maxLength = 0;  // longest line the parts can write, no terminator
    bool needsLab = false, needsLch = false, needsOklab = false,
         needsOklch = false;  // what its parts work out
};

// Longest line of "all", and the most a --style list or a --format template
// may be given (bytes), so that no line grows past a few kilobytes.
inline constexpr std::size_t kCodeLineMax = 8 * kCodeTextMax;
inline constexpr std::size_t kCodeFormatArgMax = 1024;

// "all", "hex", a style's command-line name, or a comma list of them
// ("hex,oklch,hsl"); false for anything else.
bool ParseCodeLineFormat(std::string_view names, CodeLineFormat& format);
// A --format TEMPLATE: text with {field}s, "{{" and "}}" for braces. On
// false `error` says what is wrong.
bool ParseCodeTemplate(std::string_view text, CodeLineFormat& format, std::string& error);
// The names ParseCodeLineFormat takes, in table order, `separator` between.
std::string CodeLineFormatNames(std::string_view separator);
// The channel fields a template takes, "{r} {g} ...", `lineBreak` between
// groups, as --help and the manual list them.
std::string CodeTemplateFieldNames(std::string_view lineBreak);
// "[--style rgb|c|...|all[,...]] [--format TEMPLATE]", as the usage texts write the options.
std::string StyleOptionUsage();
// The usage lines of `huelet code` and `huelet pick`, after "huelet ".
std::string CodeCommandUsage();
std::string PickCommandUsage();

// The NAME of "--style NAME" or "--style=NAME" at argv[k] (k then points at
// the last argument taken); nullopt when argv[k] is something else.
std::optional<std::string_view> TakeStyleOption(int argc, char** argv, int& k);
// The same for "--format TEMPLATE" and "--format=TEMPLATE".
std::optional<std::string_view> TakeFormatOption(int argc, char** argv, int& k);
// Takes a --style or --format option at argv[k] into `format`. nullopt when
// argv[k] is neither; otherwise an empty string, or the message of a usage
// error (without the command's name).
std::optional<std::string> TakeLineFormatOption(int argc, char** argv, int& k,
                                                CodeLineFormat& format);

// Writes the line (without a newline) to `out` (format.maxLength + 1
// bytes), returns its length.
std::size_t FormatCodeLine(Color color, const CodeLineFormat& format, char* out);
std::size_t FormatCodeLine(CodeValues& values, const CodeLineFormat& format, char* out);
std::string FormatCodeLine(Color color, const CodeLineFormat& format);
