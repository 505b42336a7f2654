#pragma once

// `huelet save ARGS...`: gets the arguments after its own name and returns the
// process exit status.
int RunSaveCommand(int argc, char** argv);

// Its usage line after "huelet ", for --help and for a wrong call.
inline constexpr char kSaveCommandUsage[] =
    "save [--quality N] [--progressive] [--max-megapixels N] INPUT OUTPUT";
