/*
 * Keeps a most-recent-first list of at most kLimit colours without repeats. It saves the list to,
 * and reads it from, a comma-separated hex text.
 */
#include "color/core/ColorHistory.h"

#include <algorithm>
#include <cstdio>

namespace {

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool ParseHex6(std::string_view text, Color* color)
{
    if (text.size() != 6)
        return false;
    int v[6];
    for (std::size_t k = 0; k < 6; ++k)
        if ((v[k] = HexDigit(text[k])) < 0)
            return false;
    *color = MakeColor(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]);
    return true;
}

}  // namespace

void ColorHistory::Add(Color color)
{
    // Only the low 24 bits are kept, so values that differ only above them count as one entry.
    color &= 0x00FFFFFFu;
    const auto at = std::find(m_colors.begin(), m_colors.end(), color);
    // Removing the old copy before inserting keeps each colour in the list at most once.
    if (at != m_colors.end())
        m_colors.erase(at);
    m_colors.insert(m_colors.begin(), color);
    if (m_colors.size() > kLimit)
        m_colors.resize(kLimit);
}

void ColorHistory::AddAll(const std::vector<Color>& colors)
{
    // Adding from the last colour backwards leaves the first in front: {A, B, C} ends as A, B, C
    // ahead of the older ones.
    for (auto it = colors.rbegin(); it != colors.rend(); ++it)
        Add(*it);
}

bool ColorHistory::Remove(std::size_t index)
{
    if (index >= m_colors.size())
        return false;
    m_colors.erase(m_colors.begin() + static_cast<std::ptrdiff_t>(index));
    return true;
}

std::string ColorHistory::ToText() const
{
    std::string text;
    // Six digits and a comma per colour.
    text.reserve(m_colors.size() * 7);
    for (const Color color : m_colors) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02X%02X%02X", RedOf(color), GreenOf(color), BlueOf(color));
        if (!text.empty())
            text += ',';
        text += hex;
    }
    return text;
}

ColorHistory ColorHistory::FromText(std::string_view text)
{
    ColorHistory history;
    // Reading stops once kLimit colours are kept; the entries after that are not read.
    while (!text.empty() && history.m_colors.size() < kLimit) {
        const std::size_t comma = text.find(',');
        std::string_view entry = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        // Only spaces are trimmed, not tabs. An entry that is not six hex digits, including an
        // empty one from ",,", is passed over.
        while (!entry.empty() && entry.front() == ' ')
            entry.remove_prefix(1);
        while (!entry.empty() && entry.back() == ' ')
            entry.remove_suffix(1);
        Color color = 0;
        // A repeat keeps its first place, which is its most recent one because the text is written
        // newest first.
        if (ParseHex6(entry, &color) && std::find(history.m_colors.begin(), history.m_colors.end(),
                                                  color) == history.m_colors.end())
            history.m_colors.push_back(color);
    }
    return history;
}
