#pragma once

// `huelet save ARGS...`: gets the arguments after its own name and returns the
// process exit status.
int RunSaveCommand(int argc, char** argv);
