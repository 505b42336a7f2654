#pragma once
#include "base/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The colour history as a palette file for other programs, by the file's
// extension: a GIMP palette, CSS custom properties, plain hex lines, JSON.
enum class PaletteFormat { Gpl, Css, Txt, Json };

struct PaletteFormatEntry {
    PaletteFormat format;
    const char* extension;  // without the dot
    const char* filter;     // a file dialog's name filter
};
inline constexpr PaletteFormatEntry kPaletteFormats[] = {
    {PaletteFormat::Gpl, "gpl", "GIMP Palette (*.gpl)"},
    {PaletteFormat::Css, "css", "CSS Custom Properties (*.css)"},
    {PaletteFormat::Txt, "txt", "Hex Codes (*.txt)"},
    {PaletteFormat::Json, "json", "JSON (*.json)"},
};

// The format `path`'s extension names (case aside); nothing for another.
std::optional<PaletteFormat> PaletteFormatFor(std::string_view path);
// ".gpl, .css, .txt, .json", for messages.
std::string PaletteExtensionList();
// The file's bytes: `colors` in their order.
std::string WritePalette(PaletteFormat format, const std::vector<Color>& colors);
