#pragma once

// Subcommands of `huelet` for scripts. Each gets the arguments after its own
// name and returns the process exit status. None of them takes the
// single-instance path.
int RunCodeCommand(int argc, char** argv);
int RunPickCommand(int argc, char** argv);
int RunSaveCommand(int argc, char** argv);
int RunQuantizeCommand(int argc, char** argv);

// Dispatches `huelet ARGS...` (argc > 1); returns the exit status.
int RunCommandLine(int argc, char** argv);
// The desktop program itself.
int RunGui(int argc, char** argv);
