#pragma once

// `huelet pick ARGS...`: gets the arguments after its own name and returns the
// process exit status.
int RunPickCommand(int argc, char** argv);
