#pragma once
#include "base/Color.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The colours picked and copied, most recent first, each at most once.
class ColorHistory {
public:
    static constexpr std::size_t kLimit = 100;

    const std::vector<Color>& Colors() const { return m_colors; }
    bool Empty() const { return m_colors.empty(); }

    // Puts `color` in front, moving it there when it is already held; the
    // oldest goes when more than kLimit would be held.
    void Add(Color color);
    // Adds `colors` so that they stand in front in their own order.
    void AddAll(const std::vector<Color>& colors);
    // False when there is no colour at `index`.
    bool Remove(std::size_t index);
    void Clear() { m_colors.clear(); }

    // "RRGGBB,RRGGBB,...", as the settings file keeps it.
    std::string ToText() const;
    // The text above; entries that are no colour are passed over, repeats
    // and any past the limit dropped.
    static ColorHistory FromText(std::string_view text);

private:
    std::vector<Color> m_colors;
};
