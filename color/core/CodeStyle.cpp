#include "color/core/CodeStyle.h"

#include "color/core/ColorSpace.h"

#include <cstring>

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

char* PutText(char* out, const char* text)
{
    const std::size_t n = std::strlen(text);
    std::memcpy(out, text, n);
    return out + n;
}

char* PutDecimal(char* out, int value)
{
    // Values are channel-sized; a negative never reaches here but is printed honestly.
    unsigned v = value < 0 ? static_cast<unsigned>(-(value + 1)) + 1u : static_cast<unsigned>(value);
    if (value < 0)
        *out++ = '-';
    char digits[10];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0);
    while (n > 0)
        *out++ = digits[--n];
    return out;
}

char* PutHexByte(char* out, int value)
{
    *out++ = kHexDigits[(value >> 4) & 0xF];
    *out++ = kHexDigits[value & 0xF];
    return out;
}

// "<prefix>(%d,%d,%d)"
std::size_t PutTriple(char* out, const char* prefix, int a, int b, int c)
{
    char* p = PutText(out, prefix);
    *p++ = '(';
    p = PutDecimal(p, a);
    *p++ = ',';
    p = PutDecimal(p, b);
    *p++ = ',';
    p = PutDecimal(p, c);
    *p++ = ')';
    *p = '\0';
    return static_cast<std::size_t>(p - out);
}

// "<prefix>%02X%02X%02X", red first.
std::size_t PutHexTriple(char* out, const char* prefix, Color color)
{
    char* p = PutText(out, prefix);
    p = PutHexByte(p, RedOf(color));
    p = PutHexByte(p, GreenOf(color));
    p = PutHexByte(p, BlueOf(color));
    *p = '\0';
    return static_cast<std::size_t>(p - out);
}

}  // namespace

CodeTriple RgbTriple(int red, int green, int blue) { return {red, green, blue}; }

CodeTriple HsiTriple(int red, int green, int blue)
{
    const HsiText t = HsiTextValues(red, green, blue);
    return {t.h, t.s, t.i};
}

CodeTriple CmyTriple(int red, int green, int blue)
{
    const CmyText t = CmyTextValues(red, green, blue);
    return {t.c, t.m, t.y};
}

const CodeStyleInfo& CodeStyleInfoOf(CodeStyle style)
{
    for (const auto& info : kCodeStyles)
        if (info.style == style)
            return info;
    return kCodeStyles[0];
}

const CodeStyleInfo* FindCodeStyleByCommand(unsigned commandId)
{
    for (const auto& info : kCodeStyles)
        if (info.commandId == commandId)
            return &info;
    return nullptr;
}

const CodeStyleInfo* FindCodeStyleByName(std::string_view cliName)
{
    for (const auto& info : kCodeStyles)
        if (cliName == info.cliName)
            return &info;
    return nullptr;
}

const MoreCodeStyleInfo* FindMoreCodeStyleByCommand(unsigned commandId)
{
    for (const auto& info : kMoreCodeStyles)
        if (info.commandId == commandId)
            return &info;
    return nullptr;
}

std::optional<CodeStyle> FindAnyCodeStyleByName(std::string_view cliName)
{
    if (const CodeStyleInfo* info = FindCodeStyleByName(cliName))
        return info->style;
    for (const auto& info : kMoreCodeStyles)
        if (cliName == info.cliName)
            return info.style;
    return std::nullopt;
}

std::size_t FormatCodeText(Color color, CodeStyle style, char* out)
{
    if (const std::size_t n = FormatCssCodeText(color, style, out))
        return n;
    const CodeStyleInfo& info = CodeStyleInfoOf(style);
    if (!info.decimal)
        return PutHexTriple(out, info.prefix, color);
    const CodeTriple t = info.decimal(RedOf(color), GreenOf(color), BlueOf(color));
    return PutTriple(out, info.prefix, t.a, t.b, t.c);
}

std::string FormatCodeText(Color color, CodeStyle style)
{
    char buf[kCodeTextMax];
    return std::string(buf, FormatCodeText(color, style, buf));
}

std::size_t FormatHexText(Color color, char* out) { return PutHexTriple(out, "#", color); }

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
    if (text.find(',') != std::string_view::npos) {
        int channels[3];
        int count = 0;
        std::size_t pos = 0;
        for (;;) {
            const std::size_t end = text.find(',', pos);
            std::string_view part = text.substr(pos, end == std::string_view::npos ? text.size() - pos : end - pos);
            while (count > 0 && !part.empty() && IsBlank(part.front()))
                part.remove_prefix(1);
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
