#pragma once
// pcmanfm's desktop-items-<monitor>.conf: a key file whose "[*]" group holds
// the desktop's settings and whose other groups are icons, named by the file
// name relative to the desktop folder, with x= and y= in pixels. pcmanfm
// escapes brackets in group names with a backslash.
#include "snapshot/core/DeskIconFile.h"

#include <string>
#include <vector>

namespace deskhook {

// The group name with pcmanfm's backslash escapes undone.
std::string UnescapePcmanfmName(const std::string& group);
// False for names a group header cannot carry unambiguously: empty, or with
// brackets, backslashes or control characters.
bool PcmanfmCanName(const std::string& name);

// Every icon group that has both an x and a y, in file order.
std::vector<DeskIconRecord> ReadPcmanfmItems(const std::string& text);
// `text` with the positions of `records` set: existing groups keep their
// other keys, the "[*]" group and every other group stay as they were, new
// icons get a group of their own. Records whose names cannot be written are
// left out and counted in `skipped`.
std::string PlacePcmanfmItems(const std::string& text, const std::vector<DeskIconRecord>& records,
                              int* skipped);

}  // namespace deskhook
