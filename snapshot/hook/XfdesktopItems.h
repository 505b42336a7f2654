#pragma once
// xfdesktop's icons.screen0-WxH.rc: one group per icon with its grid cell
// (row=, col=). Files are named by their full path, other icons (Trash, the
// file system, home) by a name of their own.
#include "snapshot/core/DeskIconFile.h"
#include "snapshot/hook/DesktopBackend.h"

#include <functional>
#include <string>
#include <vector>

namespace deskhook {

// Every icon with a cell, x the column and y the row; names of files in
// `desktopFolder` made relative to it, other names as they stand.
std::vector<DeskIconRecord> ReadXfdesktopItems(const std::string& text,
                                               const std::string& desktopFolder);
// `text` with the cells of `records` set. A record names the file
// `desktopFolder`/name when `exists` says it is there, else an icon group of
// exactly that name; neither counts as missing.
std::string PlaceXfdesktopItems(const std::string& text, const std::vector<DeskIconRecord>& records,
                                const std::string& desktopFolder,
                                const std::function<bool(const std::string&)>& exists,
                                PlacementCounts& counts);

}  // namespace deskhook
