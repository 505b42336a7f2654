#pragma once
#include <QString>

#include <cstdint>
#include <vector>

// Font types as the enumeration reports them.
inline constexpr std::uint32_t RASTER_FONTTYPE = 1;
inline constexpr std::uint32_t DEVICE_FONTTYPE = 2;
inline constexpr std::uint32_t TRUETYPE_FONTTYPE = 4;

// The entries of the font list: one per family, names that differ only in
// case count as one, vertical-writing names ("@...") never appear, kept in
// the order of a sorted list box (case-blind).
class FontFamilyTable {
public:
    struct Entry {
        QString name;
        std::uint32_t type = 0;
    };

    // Index the new entry got, or -1 when it was skipped.
    int Add(const QString& name, std::uint32_t type);
    // Exact match without regard to case, or -1.
    int Find(const QString& name) const;
    void Clear() { m_entries.clear(); }

    int Count() const { return static_cast<int>(m_entries.size()); }
    const Entry& At(int index) const { return m_entries[static_cast<std::size_t>(index)]; }

private:
    std::vector<Entry> m_entries;
};

// Qt names a family that several foundries provide "Family [foundry]";
// the list shows it once, by its family name.
QString FamilyWithoutFoundry(const QString& name);

// fontconfig's generic names ("Serif", "Sans Serif", "Monospace"), which Qt
// lists among the families although no font file carries them.
bool IsGenericFamilyAlias(const QString& name);

// The main window's font status text for a font type (empty for none).
QString FontTypeText(std::uint32_t type);
