/*
 * Keeps font-list entries in a vector sorted case-blind, so Find can binary search. Add uses Find
 * to reject repeats before it inserts after equal names. The free functions give the status text
 * for a font type, strip a foundry suffix and spot fontconfig's generic names.
 */
#include "fonts/core/FontFamilyTable.h"

#include <algorithm>
#include <array>

namespace {

bool SortsBefore(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

}  // namespace

int FontFamilyTable::Add(const QString& name, std::uint32_t type)
{
    // Duplicates are found case-blind, so "arial" is skipped once "Arial" is in the list.
    if (name.isEmpty() || name.startsWith(QLatin1Char('@')) || Find(name) >= 0)
        return -1;
    // A sorted list box puts a new string after the ones equal to it.
    const auto at =
        std::upper_bound(m_entries.begin(), m_entries.end(), name,
                         [](const QString& n, const Entry& e) { return SortsBefore(n, e.name); });
    const auto inserted = m_entries.insert(at, Entry{name, type});
    // The returned index is the new entry's place in sorted order, which is where a list box would
    // show it.
    return static_cast<int>(inserted - m_entries.begin());
}

int FontFamilyTable::Find(const QString& name) const
{
    const auto at =
        std::lower_bound(m_entries.begin(), m_entries.end(), name,
                         [](const Entry& e, const QString& n) { return SortsBefore(e.name, n); });
    // lower_bound lands on the first entry not sorting before `name`; only a case-blind equal name
    // there counts as found.
    if (at != m_entries.end() && at->name.compare(name, Qt::CaseInsensitive) == 0)
        return static_cast<int>(at - m_entries.begin());
    return -1;
}

QString FontTypeText(std::uint32_t type)
{
    // Only exact single-flag values have a text; any combination of flags gives an empty string.
    switch (type) {
    case RASTER_FONTTYPE: return QStringLiteral(" Rastertype Style");
    case DEVICE_FONTTYPE: return QStringLiteral(" Devicetype Font Style");
    case TRUETYPE_FONTTYPE: return QStringLiteral(" Trutype Font Style");
    default: return {};
    }
}

QString FamilyWithoutFoundry(const QString& name)
{
    const qsizetype open = name.lastIndexOf(QLatin1String(" ["));
    // "Fixed [Misc]" becomes "Fixed". A name that begins with " [" keeps its text, since `open`
    // must be past index 0.
    if (open > 0 && name.endsWith(QLatin1Char(']')))
        return name.left(open);
    return name;
}

bool IsGenericFamilyAlias(const QString& name)
{
    static constexpr std::array<QLatin1String, 3> kAliases = {
        QLatin1String("Serif"), QLatin1String("Sans Serif"), QLatin1String("Monospace")};
    return std::any_of(kAliases.begin(), kAliases.end(), [&](QLatin1String alias) {
        return name.compare(alias, Qt::CaseInsensitive) == 0;
    });
}
