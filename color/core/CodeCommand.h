#pragma once

// `huelet code ARGS...`: gets the arguments after its own name and returns the
// process exit status.
int RunCodeCommand(int argc, char** argv);
