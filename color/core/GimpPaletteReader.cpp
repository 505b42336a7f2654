/*
 * Parses the text of a GIMP palette into colours line by line, stopping at the first line it
 * cannot accept. ReadGimpPalette splits the text at newlines, checks the header on the first line,
 * skips comments, blank lines and Name: and Columns: lines, and hands every other line to
 * ReadColorLine. Each failure goes through Damaged, which starts a fresh result, so the colours
 * read before the bad line are dropped.
 */
#include "color/core/GimpPaletteReader.h"

#include <charconv>

namespace {

constexpr std::string_view kMagic = "GIMP Palette";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

std::string_view TrimLeft(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    return s;
}

// The next blank-separated word of `s` (taken off it).
std::string_view TakeWord(std::string_view& s)
{
    s = TrimLeft(s);
    std::size_t end = 0;
    while (end < s.size() && !IsBlank(s[end]))
        ++end;
    const std::string_view word = s.substr(0, end);
    s.remove_prefix(end);
    return word;
}

// Three channels 0..255, then blanks and a name or nothing; else a problem.
std::string ReadColorLine(std::string_view line, Color* color)
{
    static constexpr const char* kChannels[] = {"red", "green", "blue"};
    int value[3] = {};
    for (int c = 0; c < 3; ++c) {
        const std::string_view word = TakeWord(line);
        if (word.empty())
            return std::string("no ") + kChannels[c] + " value";
        // "12x" stops short of the word's end and "99999999999" overflows; both count as not a
        // number. "-5" parses and then fails the range test.
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value[c]);
        if (error != std::errc() || end != word.data() + word.size())
            return std::string("the ") + kChannels[c] + " value is not a number";
        if (value[c] < 0 || value[c] > 255)
            return std::string("the ") + kChannels[c] + " value is not between 0 and 255";
    }
    *color = MakeColor(value[0], value[1], value[2]);
    // Whatever follows the third word is the colour's name and is not looked at; an empty string
    // means the line was read.
    return {};
}

GimpPaletteRead Damaged(int line, std::string problem)
{
    GimpPaletteRead read;
    read.badLine = line;
    read.problem = std::move(problem);
    return read;
}

}  // namespace

GimpPaletteRead ReadGimpPalette(std::string_view text)
{
    if (text.size() > kMaxPaletteBytes)
        return Damaged(1, "the file is larger than a palette may be (1 MiB)");
    GimpPaletteRead read;
    int number = 0;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        // A last line without a newline is still read, and a trailing newline adds no empty line,
        // because the loop stops once the rest is empty.
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (++number > kMaxPaletteLines)
            return Damaged(number, "more lines than a palette may have (" +
                                       std::to_string(kMaxPaletteLines) + ")");
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.find('\0') != std::string_view::npos)
            return Damaged(number, "a NUL byte");
        if (number == 1) {
            // Only the start must match, so anything may follow the header words.
            if (line.substr(0, kMagic.size()) != kMagic)
                return Damaged(1, "not a GIMP palette (no \"GIMP Palette\" line)");
            continue;
        }
        const std::string_view body = TrimLeft(line);
        // Name: and Columns: are matched on the untrimmed line, so an indented one goes to
        // ReadColorLine.
        if (body.empty() || body.front() == '#' || line.starts_with("Name:") ||
            line.starts_with("Columns:"))
            continue;
        Color color = 0;
        std::string problem = ReadColorLine(line, &color);
        if (!problem.empty())
            return Damaged(number, std::move(problem));
        read.colors.push_back(color);
    }
    // Only an empty text leaves the count at zero.
    if (number == 0)
        return Damaged(1, "not a GIMP palette (the file is empty)");
    return read;
}
