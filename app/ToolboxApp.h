#pragma once

// Starts the program: one instance per user, the platform facts the rest of
// the program asks for, and the main window's modal loop, which is the whole
// life of the program.
class ToolboxApp {
public:
    // Runs the program; answers the process exit status.
    int Run(int& argc, char** argv);
};
