#pragma once

// `huelet quantize ARGS...`: gets the arguments after its own name and returns the
// process exit status.
int RunQuantizeCommand(int argc, char** argv);

// Its usage line after "huelet ", for --help and for a wrong call.
inline constexpr char kQuantizeCommandUsage[] = "quantize INPUT";
