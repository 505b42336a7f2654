#pragma once
// Small helpers the desktop backends share: folders, files, processes.
#include <string>
#include <sys/types.h>
#include <vector>

namespace deskhook {

// $XDG_CONFIG_HOME (absolute only) or ~/.config, without a trailing '/'.
std::string ConfigHome();
// The user's desktop folder (XDG_DESKTOP_DIR of user-dirs.dirs, else
// ~/Desktop), without a trailing '/'.
std::string DesktopFolder();
// True when `folder`/`name` exists (a link counts, even a dangling one) and
// is an entry of the folder itself: a name holding "/", or "." or "..", is not.
bool EntryExists(const std::string& folder, const std::string& name);

// A regular file's bytes, at most some megabytes; false with errno set
// (ENOENT: there is no file) for anything else, and `out` left as it was.
bool ReadTextFile(const std::string& path, std::string& out);
// Through a temporary file renamed over `path`.
bool WriteTextFileAtomically(const std::string& path, const std::string& text);

// The command line of process `pid`, one argument an element.
std::vector<std::string> ProcessArguments(pid_t pid);
// The short name of process `pid` (/proc/PID/comm), empty when it is gone.
std::string ProcessName(pid_t pid);
// Waits up to `timeoutMs` for process `pid` to end; true when it has.
bool WaitForProcessGone(pid_t pid, int timeoutMs);

// Runs `argv` (looked up in PATH) with no input, capturing standard output;
// a command still running after `timeoutMs` is killed. The exit status, or
// -1 when it could not start, was killed or ran out of time.
int RunCommand(const std::vector<std::string>& argv, int timeoutMs, std::string* output = nullptr);

}  // namespace deskhook
