#pragma once
// Whether a desktop session can be reached, asked before a QApplication
// exists: Qt ends the process (SIGABRT) when its platform plugin cannot
// connect, and a script deserves a plain message instead.
#include <string>

struct SessionEnvironment {
    std::string qpaPlatform;     // QT_QPA_PLATFORM: Qt's choice when set
    std::string waylandDisplay;  // WAYLAND_DISPLAY
    std::string display;         // DISPLAY
    std::string runtimeDir;      // XDG_RUNTIME_DIR
};

SessionEnvironment CurrentSessionEnvironment();

// The socket WAYLAND_DISPLAY names (absolute, or under XDG_RUNTIME_DIR);
// empty when it names none.
std::string WaylandSocketPath(const SessionEnvironment& env);

// True when Qt can open its platform: one that needs no display server
// (offscreen, minimal, vnc ...), or a reachable X server or Wayland
// compositor of a kind Qt was asked for (any kind when it was asked for none).
bool DesktopSessionReachable(const SessionEnvironment& env);

// Prints the one line a command that needs a screen gives without a session
// ("huelet pick needs ...") and answers false; true when there is one.
bool CheckDesktopSession(const char* command);
