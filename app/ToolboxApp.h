#pragma once
#include <QRect>
#include <QString>

class ToolWindowList;

// Starts the program: one instance per user, the platform facts the rest of
// the program asks for, the tool window list, and the main window's modal
// loop, which is the whole life of the program.
class CToolboxApp {
public:
    // Runs the program; answers the process exit status.
    int Run(int& argc, char** argv);

    // The program runs on the NT family of the original platform: always here.
    static bool IsNtPlatform() { return true; }
    static const QString& GetModuleDirectory();
    static ToolWindowList* GetToolWindowList();
    static void GetWorkArea(QRect* area);
    static void TrimWorkingSet();

private:
    void ExitInstance();
};
