/*
 * Reads and writes icon positions in pcmanfm's items file on top of the KeyFileText line editing.
 * Every headed group except "[*]" counts as an icon, and its name is the group name with backslash
 * escapes undone.
 */
#include "snapshot/hook/PcmanfmItems.h"

#include "snapshot/hook/KeyFileText.h"

namespace deskhook {

namespace {

bool IsIconGroup(const KeyFileGroup& g) { return !g.header.empty() && g.name != "*"; }

}  // namespace

std::string UnescapePcmanfmName(const std::string& group)
{
    std::string out;
    out.reserve(group.size());
    // A backslash is dropped and the character after it is kept literally, so a\[b becomes a[b. A
    // lone trailing backslash is kept.
    for (std::size_t k = 0; k < group.size(); ++k) {
        if (group[k] == '\\' && k + 1 < group.size())
            ++k;
        out.push_back(group[k]);
    }
    return out;
}

bool PcmanfmCanName(const std::string& name)
{
    if (name.empty() || name == "*")
        return false;
    for (const unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '[' || c == ']' || c == '\\')
            return false;
    return true;
}

std::vector<DeskIconRecord> ReadPcmanfmItems(const std::string& text)
{
    std::vector<DeskIconRecord> records;
    for (const KeyFileGroup& group : SplitKeyFile(text)) {
        if (!IsIconGroup(group))
            continue;
        const auto x = KeyFileInt(group, "x");
        const auto y = KeyFileInt(group, "y");
        if (x && y)
            records.push_back({UnescapePcmanfmName(group.name), *x, *y});
    }
    return records;
}

std::string PlacePcmanfmItems(const std::string& text, const std::vector<DeskIconRecord>& records,
                              int* skipped)
{
    std::vector<KeyFileGroup> groups = SplitKeyFile(text);
    for (const DeskIconRecord& icon : records) {
        if (!PcmanfmCanName(icon.name)) {
            if (skipped)
                ++*skipped;
            continue;
        }
        KeyFileGroup* found = nullptr;
        // When several groups unescape to the same name, the last one wins and only it is updated.
        for (KeyFileGroup& g : groups)
            if (IsIconGroup(g) && UnescapePcmanfmName(g.name) == icon.name)
                found = &g;
        if (!found)
            found = &AddKeyFileGroup(groups, icon.name);
        SetKeyFileInts(*found, "x", icon.x, "y", icon.y);
    }
    return JoinKeyFile(groups);
}

}  // namespace deskhook
