/*
 * Finds styles by name, writes the hex code, and reads a colour typed as hex or as three decimals.
 * The writers fill a caller's buffer of kCodeTextMax bytes and return the length written; the
 * string overloads wrap them in a stack buffer of that size.
 */
#include "color/core/CodeStyle.h"

#include "color/core/CodeDigits.h"

#include <cstring>

const CodeStyleInfo* FindCodeStyleByName(std::string_view cliName)
{
    // A linear search that compares case-sensitively: "rgb" is found, "RGB" is not.
    for (const auto& info : kCodeStyles)
        if (cliName == info.cliName)
            return &info;
    return nullptr;
}

std::string FormatCodeText(Color color, CodeStyle style)
{
    char buf[kCodeTextMax];
    return std::string(buf, FormatCodeText(color, style, buf));
}

// The result is always '#' and six upper-case digits, which is 7 bytes before the terminator.
std::size_t FormatHexText(Color color, char* out)
{
    char* p = PutText(out, "#");
    p = PutHexByte(p, RedOf(color));
    p = PutHexByte(p, GreenOf(color));
    p = PutHexByte(p, BlueOf(color));
    *p = '\0';
    return static_cast<std::size_t>(p - out);
}

std::string FormatHexText(Color color)
{
    char buf[kCodeTextMax];
    return std::string(buf, FormatHexText(color, buf));
}

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<Color> ParseColorText(std::string_view text)
{
    // Blanks as people type them ("18, 52, 86", a padded line) are allowed
    // round the colour and after commas; none inside a number or a hex code.
    text = TrimBlanks(text);
    // Any comma selects the decimal form: "18, 52, 86" gives 18, 52, 86.
    if (text.find(',') != std::string_view::npos) {
        int channels[3];
        int count = 0;
        std::size_t pos = 0;
        for (;;) {
            const std::size_t end = text.find(',', pos);
            std::string_view part =
                text.substr(pos, end == std::string_view::npos ? text.size() - pos : end - pos);
            // Blanks are stripped only at the start of parts after the first. A blank before a
            // comma stays in its part and fails the digit test, as in "18 ,52,86".
            while (count > 0 && !part.empty() && IsBlank(part.front()))
                part.remove_prefix(1);
            // A fourth part, an empty part ("1,,2" or "1,2,") or more than three digits ends the
            // parse. Three digits still allow 999, which the range test below catches.
            if (count == 3 || part.empty() || part.size() > 3)
                return std::nullopt;
            int value = 0;
            for (char c : part) {
                if (c < '0' || c > '9')
                    return std::nullopt;
                value = value * 10 + (c - '0');
            }
            if (value > 255)
                return std::nullopt;
            channels[count++] = value;
            if (end == std::string_view::npos)
                break;
            pos = end + 1;
        }
        if (count != 3)
            return std::nullopt;
        return MakeColor(channels[0], channels[1], channels[2]);
    }
    // The '#' is optional and hex digits of either case are read, so "#12abEF" and "12ABEF" give
    // the same colour.
    if (!text.empty() && text.front() == '#')
        text.remove_prefix(1);
    if (text.size() != 6)
        return std::nullopt;
    int bytes[3];
    for (int k = 0; k < 3; ++k) {
        const int hi = HexValue(text[2 * k]), lo = HexValue(text[2 * k + 1]);
        if (hi < 0 || lo < 0)
            return std::nullopt;
        bytes[k] = hi * 16 + lo;
    }
    return MakeColor(bytes[0], bytes[1], bytes[2]);
}
