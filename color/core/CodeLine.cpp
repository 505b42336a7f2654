#include "color/core/CodeLine.h"

bool ParseCodeLineFormat(std::string_view name, CodeLineFormat& format)
{
    if (name == "all") {
        format.kind = CodeLineFormat::All;
    } else if (name == "hex") {
        format.kind = CodeLineFormat::Hex;
    } else if (const CodeStyleInfo* info = FindCodeStyleByName(name)) {
        format.kind = CodeLineFormat::Style;
        format.style = info->style;
    } else {
        return false;
    }
    return true;
}

std::string CodeLineFormatNames(std::string_view separator)
{
    std::string names;
    for (const auto& info : kCodeStyles) {
        names += info.cliName;
        names += separator;
    }
    names += "hex";
    names += separator;
    names += "all";
    return names;
}

std::string StyleOptionUsage() { return "[--style " + CodeLineFormatNames("|") + "]"; }
std::string CodeCommandUsage() { return "code " + StyleOptionUsage() + " COLOR...|-"; }
std::string PickCommandUsage() { return "pick " + StyleOptionUsage(); }

std::optional<std::string_view> TakeStyleOption(int argc, char** argv, int& k)
{
    const std::string_view arg = argv[k];
    if (arg == "--style" && k + 1 < argc)
        return std::string_view(argv[++k]);
    if (arg.starts_with("--style="))
        return arg.substr(8);
    return std::nullopt;
}

std::size_t FormatCodeLine(Color color, const CodeLineFormat& format, char* out)
{
    switch (format.kind) {
    case CodeLineFormat::Hex:
        return FormatHexText(color, out);
    case CodeLineFormat::Style:
        return FormatCodeText(color, format.style, out);
    case CodeLineFormat::All:
        break;
    }
    char* p = out + FormatHexText(color, out);
    for (const auto& info : kCodeStyles) {
        *p++ = '\t';
        p += FormatCodeText(color, info.style, p);
    }
    return static_cast<std::size_t>(p - out);
}

std::string FormatCodeLine(Color color, const CodeLineFormat& format)
{
    char buf[kCodeLineMax];
    return std::string(buf, FormatCodeLine(color, format, buf));
}
