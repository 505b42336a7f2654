/*
 * Reads and writes xfdesktop icon-position key files as groups from SplitKeyFile, rejoined with
 * JoinKeyFile. ReadXfdesktopItems turns each icon group that has both row and col into a record.
 * PlaceXfdesktopItems parses the text, finds the group for each record and sets its row and col.
 * It adds groups only for files that exist, and tallies placed, missing and unrepresentable
 * records in `counts`.
 */
#include "snapshot/hook/XfdesktopItems.h"

#include "snapshot/hook/KeyFileText.h"

namespace deskhook {

namespace {

// An icon group has a header and a name that does not start with "xfdesktop-version-"; rfind at
// position 0 is a prefix test.
bool IsIconGroup(const KeyFileGroup& g)
{
    return !g.header.empty() && g.name.rfind("xfdesktop-version-", 0) != 0;
}

}  // namespace

std::vector<DeskIconRecord> ReadXfdesktopItems(const std::string& text,
                                               const std::string& desktopFolder)
{
    // The trailing slash keeps "/d/Desktop2/a" from matching desktop folder "/d/Desktop".
    const std::string prefix = desktopFolder + "/";
    std::vector<DeskIconRecord> records;
    for (const KeyFileGroup& group : SplitKeyFile(text)) {
        if (!IsIconGroup(group))
            continue;
        const auto row = KeyFileInt(group, "row");
        const auto col = KeyFileInt(group, "col");
        if (!row || !col)
            continue;
        std::string name = group.name;
        // Requiring a longer name keeps a group named exactly the prefix from becoming an empty
        // name.
        if (name.size() > prefix.size() && name.rfind(prefix, 0) == 0)
            name = name.substr(prefix.size());
        records.push_back({name, *col, *row});
    }
    return records;
}

std::string PlaceXfdesktopItems(const std::string& text, const std::vector<DeskIconRecord>& records,
                                const std::string& desktopFolder,
                                const std::function<bool(const std::string&)>& exists,
                                PlacementCounts& counts)
{
    std::vector<KeyFileGroup> groups = SplitKeyFile(text);
    for (const DeskIconRecord& icon : records) {
        const bool isFile = icon.name.find('/') == std::string::npos && exists(icon.name);
        const std::string key = isFile ? desktopFolder + "/" + icon.name : icon.name;
        KeyFileGroup* found = nullptr;
        // The search runs to the end, so with duplicate names the last matching group is used.
        for (KeyFileGroup& g : groups)
            if (IsIconGroup(g) && g.name == key)
                found = &g;
        // An existing desktop file without a group is not missing: it gets a new group below.
        if (!found && !isFile) {
            ++counts.missing;
            continue;
        }
        bool plain = true;
        // Control characters (below 0x20, or 0x7F) in the key count as unrepresentable, found or
        // not, and are checked before any group is added.
        for (const unsigned char c : key)
            if (c < 0x20 || c == 0x7F)
                plain = false;
        if (!plain) {
            ++counts.unrepresentable;
            continue;
        }
        if (!found)
            found = &AddKeyFileGroup(groups, key);
        SetKeyFileInts(*found, "row", icon.y, "col", icon.x);
        ++counts.placed;
    }
    return JoinKeyFile(groups);
}

}  // namespace deskhook
