#pragma once
// The numbers the command-line options take (--quality, --max-megapixels).
#include <optional>

// A decimal number from 0 to `most` (below INT_MAX / 10), digits only: no
// sign, no blanks; leading zeros are read. nullopt for anything else, an
// empty text or a larger number included.
constexpr std::optional<int> ParseCommandNumber(const char* text, int most)
{
    if (!text || !*text)
        return std::nullopt;
    int value = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9' || value > most)
            return std::nullopt;
        value = value * 10 + (*p - '0');
    }
    if (value > most)
        return std::nullopt;
    return value;
}
