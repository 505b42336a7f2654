/*
 * Turns a list of colours into the text of a palette file in one of four formats, and picks the
 * format from a file path's extension. WritePalette hands the list to one writer per format. Each
 * writer walks the colours in order and builds the whole file as one string, and all of them share
 * Hex for the "#RRGGBB" form. The extension lookup and the extension list both read the
 * kPaletteFormats table, so an entry added there is found by one and listed by the other.
 */
#include "color/core/PaletteExport.h"

#include "color/core/CodeLine.h"

#include <cstdio>

namespace {

std::string Hex(Color color)
{
    // Eight chars hold '#', two hex digits for each of the three channels and the terminating
    // null.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", RedOf(color), GreenOf(color), BlueOf(color));
    return text;
}

std::string Gpl(const std::vector<Color>& colors)
{
    std::string out = "GIMP Palette\nName: Huelet history\nColumns: 8\n#\n";
    for (const Color color : colors) {
        char line[32];
        // Each channel is right-aligned in three columns and followed by a tab, with the hex code
        // as the entry's name; red 12 prints as " 12".
        std::snprintf(line, sizeof line, "%3d %3d %3d\t", RedOf(color), GreenOf(color),
                      BlueOf(color));
        out += line + Hex(color) + '\n';
    }
    return out;
}

std::string Css(const std::vector<Color>& colors)
{
    std::string out = ":root {\n";
    // Property names count from 1, so the first colour becomes --huelet-1.
    for (std::size_t k = 0; k < colors.size(); ++k)
        out += "  --huelet-" + std::to_string(k + 1) + ": " + Hex(colors[k]) + ";\n";
    return out + "}\n";
}

std::string Txt(const std::vector<Color>& colors)
{
    std::string out;
    for (const Color color : colors)
        out += Hex(color) + '\n';
    return out;
}

// OKLCH as the oklch code style rounds it (L and C to 4 places, hue to 2),
// which are JSON numbers as they stand.
std::string Json(const std::vector<Color>& colors)
{
    CodeLineFormat oklch;
    std::string error;
    // The template is a fixed string parsed once per call and reused for every colour, so each
    // colour's oklch value is a three-number JSON array.
    ParseCodeTemplate("[{okL}, {okC}, {okH}]", oklch, error);
    std::string out = "[";
    for (std::size_t k = 0; k < colors.size(); ++k) {
        const Color color = colors[k];
        char rgb[32];
        std::snprintf(rgb, sizeof rgb, "[%d, %d, %d]", RedOf(color), GreenOf(color), BlueOf(color));
        // The comma goes before every item after the first, so none trails; an empty list gives
        // "[]\n".
        out += k == 0 ? "\n" : ",\n";
        out += "  {\"hex\": \"" + Hex(color) + "\", \"rgb\": " + rgb +
               ", \"oklch\": " + FormatCodeLine(color, oklch) + "}";
    }
    return out + (colors.empty() ? "]\n" : "\n]\n");
}

}  // namespace

std::optional<PaletteFormat> PaletteFormatFor(std::string_view path)
{
    // A dot that comes before the last slash belongs to a directory: "dir.v2/palette" has no
    // extension and gives nothing, while "a/b.GPL" gives "gpl" and then Gpl.
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::nullopt;
    // A path ending in '.' gives an empty extension, which matches no entry.
    std::string extension(path.substr(dot + 1));
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    for (const PaletteFormatEntry& entry : kPaletteFormats)
        if (extension == entry.extension)
            return entry.format;
    return std::nullopt;
}

std::string PaletteExtensionList()
{
    std::string list;
    for (const PaletteFormatEntry& entry : kPaletteFormats)
        list += (list.empty() ? "." : ", .") + std::string(entry.extension);
    return list;
}

std::string WritePalette(PaletteFormat format, const std::vector<Color>& colors)
{
    switch (format) {
    case PaletteFormat::Gpl: return Gpl(colors);
    case PaletteFormat::Css: return Css(colors);
    case PaletteFormat::Txt: return Txt(colors);
    case PaletteFormat::Json: return Json(colors);
    }
    // Reached only for a value outside the four enumerators, and gives an empty file.
    return {};
}
