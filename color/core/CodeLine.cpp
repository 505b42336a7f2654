/*
 * Turns a --style list or a --format template into a list of parts, then writes a colour's line
 * from them. Both parsers build a fresh CodeLineFormat through Add, which adds each part's longest
 * text to maxLength and sets the flags for the spaces its channels come from. The caller's format
 * is replaced only when parsing succeeds. FormatCodeLine walks the parts in order into a buffer
 * the caller sizes from maxLength. The Take* helpers read the options from argv.
 */
#include "color/core/CodeLine.h"

#include "base/TerminalText.h"

#include <cstring>

namespace {

// Rejected text as a message may repeat it: cut, and without control bytes
// (C0, DEL, C1 raw or UTF-8 coded) or bytes that are not UTF-8.
std::string Shown(std::string_view text)
{
    const std::string_view shown = text.substr(0, 40);
    std::string out;
    for (std::size_t i = 0; i < shown.size();) {
        const auto c = static_cast<unsigned char>(shown[i]);
        // Bytes from 0x80 up are kept as the run PrintableSequenceLength accepts; a zero length
        // sends the byte to the '?' branch, like C0 bytes and DEL.
        const std::size_t printable = c >= 0x80 ? PrintableSequenceLength(shown.substr(i)) : 0;
        if (printable > 0) {
            out += shown.substr(i, printable);
            i += printable;
        } else {
            out += c < 0x20 || c >= 0x7F ? '?' : char(c);
            ++i;
        }
    }
    // The ellipsis marks only a cut of the caller's text, so text of 40 bytes or fewer comes back
    // without one.
    return text.size() > 40 ? out + "..." : out;
}

CodePart StylePart(CodeStyle style) { return {CodePart::Style, style, CodeChannel::R, {}}; }
CodePart HexPart() { return {CodePart::Hex, CodeStyleRgb, CodeChannel::R, {}}; }
CodePart TextPart(std::string text)
{
    return {CodePart::Text, CodeStyleRgb, CodeChannel::R, std::move(text)};
}

// The bound a part adds to maxLength: a text's own size, kCodeChannelMax for a channel, and
// kCodeTextMax less its terminator for hex and styles.
std::size_t MaxLengthOf(const CodePart& part)
{
    switch (part.kind) {
    case CodePart::Text: return part.text.size();
    case CodePart::Channel: return kCodeChannelMax;
    case CodePart::Hex:
    case CodePart::Style: break;
    }
    return kCodeTextMax - 1;
}

// The spaces a channel is worked out from.
void Need(CodeLineFormat& format, CodeChannel channel)
{
    using C = CodeChannel;
    // Each test relies on the order of CodeChannel: a channel between a space's first and last
    // value belongs to that space, and every channel from OkC on counts as OKLCH.
    format.needsLab |= channel >= C::LabL && channel <= C::LabB;
    format.needsLch |= channel >= C::LchL && channel <= C::LchH;
    format.needsOklab |= channel >= C::OkL && channel <= C::OkB;
    format.needsOklch |= channel >= C::OkC;
}

void Add(CodeLineFormat& format, CodePart part)
{
    format.maxLength += MaxLengthOf(part);
    if (part.kind == CodePart::Channel)
        Need(format, part.channel);
    // A style's three channels are marked as well, so a style part needs the same spaces its
    // fields would.
    if (part.kind == CodePart::Style)
        for (CodeChannel channel : CodeStyleInfoOf(part.style).channels)
            Need(format, channel);
    format.parts.push_back(std::move(part));
}

void AddAll(CodeLineFormat& format)
{
    // Hex comes first, then a tab and each Classic style in table order: "#RRGGBB", tab, the rgb
    // text, tab, the c text, and so on.
    Add(format, HexPart());
    for (const auto& info : kCodeStyles) {
        if (info.group != CodeStyleGroup::Classic)
            continue;
        Add(format, TextPart("\t"));
        Add(format, StylePart(info.style));
    }
}

// One name of a --style list or one {field} of a template.
bool AddNamed(CodeLineFormat& format, std::string_view name, bool channels)
{
    // The names are tried in this order, so a name that is both a style and a channel gives the
    // style. Channels are looked up only for template fields, so --style rejects them.
    if (name == "all") {
        AddAll(format);
    } else if (name == "hex") {
        Add(format, HexPart());
    } else if (const CodeStyleInfo* style = FindCodeStyleByName(name)) {
        Add(format, StylePart(style->style));
    } else if (const auto channel = channels ? FindCodeChannel(name) : std::nullopt) {
        Add(format, {CodePart::Channel, CodeStyleRgb, *channel, {}});
    } else {
        return false;
    }
    return true;
}

}  // namespace

CodeLineFormat::CodeLineFormat() { AddAll(*this); }

bool ParseCodeLineFormat(std::string_view names, CodeLineFormat& format)
{
    if (names.size() > kCodeFormatArgMax)
        return false;
    CodeLineFormat parsed;
    parsed.parts.clear();  // the default is "all", which needs no space worked out
    parsed.maxLength = 0;
    std::size_t pos = 0;
    for (;;) {
        // Each name between commas; an empty one, as in "hex,,rgb" or with a trailing comma,
        // matches nothing in AddNamed and fails the whole list.
        const std::size_t comma = names.find(',', pos);
        const std::string_view name =
            names.substr(pos, comma == std::string_view::npos ? names.npos : comma - pos);
        // A tab goes before every name but the first, so "hex,oklch" gives Hex, "\t", oklch; a
        // name "all" adds its own tabs inside.
        if (!parsed.parts.empty())
            Add(parsed, TextPart("\t"));
        if (!AddNamed(parsed, name, false))
            return false;
        if (comma == std::string_view::npos)
            break;
        pos = comma + 1;
    }
    // A failed list returns before this line and leaves the caller's format as it was.
    format = std::move(parsed);
    return true;
}

bool ParseCodeTemplate(std::string_view text, CodeLineFormat& format, std::string& error)
{
    if (text.size() > kCodeFormatArgMax) {
        error = "template longer than " + std::to_string(kCodeFormatArgMax) + " bytes";
        return false;
    }
    CodeLineFormat parsed;
    parsed.parts.clear();  // the default is "all", which needs no space worked out
    parsed.maxLength = 0;
    std::string literal;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A doubled brace is checked first: "{{x}" gives the literal '{' and 'x', and then the
        // lone '}' fails.
        if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
            literal += c;  // "{{" or "}}"
            ++i;
        } else if (c == '}') {
            error = "'}' without '{' (write '}}' for a brace)";
            return false;
        } else if (c == '{') {
            // A field ends at the next '}', so "{}" asks for an empty name and fails as unknown.
            const std::size_t close = text.find('}', i + 1);
            if (close == std::string_view::npos) {
                error = "'{' without '}' (write '{{' for a brace)";
                return false;
            }
            // Text gathered since the last field becomes one Text part instead of one part per
            // character.
            if (!literal.empty())
                Add(parsed, TextPart(std::move(literal)));
            literal.clear();
            const std::string_view name = text.substr(i + 1, close - i - 1);
            if (!AddNamed(parsed, name, true)) {
                error = "unknown field '{" + Shown(name.substr(0, 40)) + "}'";
                return false;
            }
            i = close;
        } else {
            literal += c;
        }
    }
    // Text after the last field. An empty template leaves no parts and gives an empty line.
    if (!literal.empty())
        Add(parsed, TextPart(std::move(literal)));
    format = std::move(parsed);
    return true;
}

// With "|" the result is rgb|c|delphi|hsi|cmy|hex|all|css|hsl|hwb|lab|lch|oklab|oklch: the Classic
// names, then hex and all, then the rest.
std::string CodeLineFormatNames(std::string_view separator)
{
    std::string names;
    for (const auto& info : kCodeStyles) {
        if (info.group != CodeStyleGroup::Classic)
            continue;
        names += info.cliName;
        names += separator;
    }
    names += "hex";
    names += separator;
    names += "all";
    for (const auto& info : kCodeStyles) {
        if (info.group == CodeStyleGroup::Classic)
            continue;
        names += separator;
        names += info.cliName;
    }
    return names;
}

std::string CodeTemplateFieldNames(std::string_view lineBreak)
{
    std::string names;
    int n = 0;
    for (const auto& info : kCodeChannels) {
        // Six to a line: three spaces' channels, the last with the two hues of OK.
        if (n > 0)
            names += n % 6 == 0 && n <= 24 ? lineBreak : " ";
        ++n;
        names += '{';
        names += info.name;
        names += '}';
    }
    return names;
}

std::string StyleOptionUsage()
{
    return "[--style " + CodeLineFormatNames("|") + "[,...]] [--format TEMPLATE]";
}
std::string CodeCommandUsage() { return "code " + StyleOptionUsage() + " COLOR...|-"; }
std::string PickCommandUsage() { return "pick [--average N] " + StyleOptionUsage(); }

namespace {

std::optional<std::string_view> TakeOption(int argc, char** argv, int& k, std::string_view option)
{
    // In the spaced form the value is the next argument, and k moves to it. "--style" as the last
    // argument matches nothing, "--style=" gives an empty value, and "--stylex" is not taken
    // because '=' must follow the name.
    const std::string_view arg = argv[k];
    if (arg == option && k + 1 < argc)
        return std::string_view(argv[++k]);
    if (arg.size() > option.size() && arg.starts_with(option) && arg[option.size()] == '=')
        return arg.substr(option.size() + 1);
    return std::nullopt;
}

}  // namespace

std::optional<std::string_view> TakeStyleOption(int argc, char** argv, int& k)
{
    return TakeOption(argc, argv, k, "--style");
}

std::optional<std::string_view> TakeFormatOption(int argc, char** argv, int& k)
{
    return TakeOption(argc, argv, k, "--format");
}

std::optional<std::string> TakeLineFormatOption(int argc, char** argv, int& k,
                                                CodeLineFormat& format)
{
    // Each option replaces the whole format, so when several --style and --format options are
    // given, the last one wins.
    if (const auto names = TakeStyleOption(argc, argv, k)) {
        if (!ParseCodeLineFormat(*names, format))
            return "unknown style '" + Shown(*names) + "' (" + CodeLineFormatNames(", ") +
                   ", or a comma list)";
        return std::string();
    }
    if (const auto text = TakeFormatOption(argc, argv, k)) {
        std::string error;
        if (!ParseCodeTemplate(*text, format, error))
            return "bad --format: " + error;
        return std::string();
    }
    return std::nullopt;
}

std::size_t FormatCodeLine(Color color, const CodeLineFormat& format, char* out)
{
    // The values are worked out once here; a caller that already holds a CodeValues uses the next
    // overload to share them.
    CodeValues values(color);
    return FormatCodeLine(values, format, out);
}

std::size_t FormatCodeLine(CodeValues& values, const CodeLineFormat& format, char* out)
{
    const Color color = values.color();
    char* p = out;
    // Each part writes at most what MaxLengthOf counted for it, so the whole line fits in
    // maxLength bytes, with one more for the terminator after the loop.
    for (const CodePart& part : format.parts) {
        switch (part.kind) {
        case CodePart::Text:
            std::memcpy(p, part.text.data(), part.text.size());
            p += part.text.size();
            break;
        case CodePart::Hex: p += FormatHexText(color, p); break;
        case CodePart::Style: p = PutCodeStyle(p, part.style, values); break;
        case CodePart::Channel: p = PutCodeChannel(p, part.channel, values); break;
        }
    }
    *p = '\0';
    return static_cast<std::size_t>(p - out);
}

std::string FormatCodeLine(Color color, const CodeLineFormat& format)
{
    // One byte more than maxLength for the terminator, then the string is cut to the length
    // written.
    std::string line(format.maxLength + 1, '\0');
    line.resize(FormatCodeLine(color, format, line.data()));
    return line;
}
