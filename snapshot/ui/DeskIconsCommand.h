#pragma once

// `huelet desktop-icons save|restore|list [FILE]`: the snapshot window's Save
// and Restore for scripts, through the same hook library, and the records of
// a snapshot file as `x<TAB>y<TAB>name` lines. FILE defaults to the window's
// "Deskicon.hul". Exit 0 on success, 1 with the reason on standard error,
// 2 on bad usage.
int RunDeskIconsCommand(int argc, char** argv);

// Its usage line after "huelet ", for --help and for a wrong call.
inline constexpr char kDeskIconsCommandUsage[] = "desktop-icons save|restore|list [FILE]";
