#pragma once

// Dispatches `huelet ARGS...` (argc > 1); returns the exit status. No
// subcommand takes the single-instance path.
int RunCommandLine(int argc, char** argv);
// The desktop program itself (in the desktop module).
int RunGui(int argc, char** argv);
