#pragma once

// `huelet history ARGS...`: gets the arguments after its own name and returns
// the process exit status. Its usage line is plain text, so that the front,
// which loads the command only when it is asked for, links none of it.
int RunHistoryCommand(int argc, char** argv);

inline constexpr const char* kHistoryCommandUsage =
    "history [--style STYLE[,STYLE...] | --format TEMPLATE] | export FILE | import FILE.gpl | "
    "clear";
