/*
 * Helpers the desktop backends share for finding the configuration and desktop folders, reading
 * small files, inspecting processes through /proc and running outside commands. ReadTextFile sits
 * under most of them: DesktopFolder reads user-dirs.dirs through it, and the process helpers read
 * /proc entries with it, so they share its size limit and its errno reporting. RunCommand starts a
 * program with posix_spawnp and, together with WaitForChild, holds both the reading of its output
 * and its run to one deadline.
 */
#include "snapshot/hook/BackendSupport.h"

#include "base/SafeFileWriter.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sstream>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace deskhook {

namespace {

// The desktop managers' item files hold a few lines an icon.
constexpr std::size_t kMaxTextFileBytes = std::size_t(16) << 20;

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    return home ? home : "";
}

}  // namespace

std::string ConfigHome()
{
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // Only an absolute XDG_CONFIG_HOME counts; a relative or empty one falls back to ~/.config.
    if (xdg && xdg[0] == '/')
        return xdg;
    return HomeFolder() + "/.config";
}

std::string DesktopFolder()
{
    std::string text;
    if (ReadTextFile(ConfigHome() + "/user-dirs.dirs", text)) {
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            const std::string key = "XDG_DESKTOP_DIR=\"";
            // rfind(key, 0) tests for the prefix. The size test keeps the key's own opening quote
            // from being taken for the closing one on a line that ends right after it.
            if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"')
                continue;
            std::string value = line.substr(key.size(), line.size() - key.size() - 1);
            // A value such as "$HOME/Desk2" becomes the home folder followed by "/Desk2". A value
            // that is still not absolute is skipped, and the next line is tried.
            if (value.rfind("$HOME", 0) == 0)
                value = HomeFolder() + value.substr(5);
            if (!value.empty() && value[0] == '/')
                return value;
        }
    }
    return HomeFolder() + "/Desktop";
}

bool EntryExists(const std::string& folder, const std::string& name)
{
    // Only an entry of the folder itself: "../Desktop" or "a/b" would reach past it.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return false;
    struct stat info {};
    return ::lstat((folder + "/" + name).c_str(), &info) == 0;
}

bool ReadTextFile(const std::string& path, std::string& out)
{
    // A device or a pipe at the name (or a link to one) is refused without
    // waiting on it, a file larger than any a desktop keeps without reading it all.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    struct stat info {};
    // Keeps the first failure: fstat's errno, or else EINVAL for anything but a regular file; the
    // read loop runs only while this is 0.
    int error = ::fstat(fd, &info) != 0 ? errno : S_ISREG(info.st_mode) ? 0 : EINVAL;
    std::string text;
    while (error == 0) {
        char chunk[65536];
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            error = got < 0 ? errno : 0;
            break;
        }
        text.append(chunk, std::size_t(got));
        // The 16 MiB limit is checked after appending, so up to one 64 KiB chunk past it is read
        // before EFBIG stops the loop.
        if (text.size() > kMaxTextFileBytes)
            error = EFBIG;
    }
    ::close(fd);
    // errno is set only after close, which could otherwise change it. `out` is touched only on
    // success, because the text was gathered in a local.
    if (error != 0) {
        errno = error;
        return false;
    }
    out = std::move(text);
    return true;
}

bool WriteTextFileAtomically(const std::string& path, const std::string& text)
{
    return WriteFileSafely(path, text);
}

std::vector<std::string> ProcessArguments(pid_t pid)
{
    std::string text;
    std::vector<std::string> args;
    if (!ReadTextFile("/proc/" + std::to_string(pid) + "/cmdline", text))
        return args;
    std::size_t start = 0;
    // cmdline ends each argument with a zero. "a\0b\0" yields "a" and "b", and the final zero ends
    // the loop without adding an empty element; text with no final zero keeps its last piece.
    while (start < text.size()) {
        const std::size_t end = text.find('\0', start);
        args.push_back(
            text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return args;
}

std::string ProcessName(pid_t pid)
{
    std::string text;
    if (!ReadTextFile("/proc/" + std::to_string(pid) + "/comm", text))
        return {};
    // comm ends with a newline that is not part of the name.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

bool WaitForProcessGone(pid_t pid, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // A zombie still has its /proc entry; its state says it is gone.
        std::string stat;
        if (!ReadTextFile("/proc/" + std::to_string(pid) + "/stat", stat))
            return true;
        // The state letter follows ") " after the name; the last ')' is used because a name may
        // itself hold ')' or blanks.
        const std::size_t paren = stat.rfind(')');
        if (paren != std::string::npos && paren + 2 < stat.size() && stat[paren + 2] == 'Z')
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

namespace {

// Waits for `child` until `deadline`, killing it then; its exit status, or -1.
int WaitForChild(pid_t child, std::chrono::steady_clock::time_point deadline)
{
    int status = 0;
    for (;;) {
        // waitpid with WNOHANG returns 0 while the child still runs; EINTR simply retries.
        const pid_t r = ::waitpid(child, &status, WNOHANG);
        if (r == child)
            break;
        if (r < 0 && errno != EINTR)
            return -1;
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(child, SIGKILL);
            // Waiting without WNOHANG after the kill reaps the child, so no zombie is left behind.
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // A child ended by a signal also gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int RunCommand(const std::vector<std::string>& argv, int timeoutMs, std::string* output)
{
    if (argv.empty())
        return -1;
    int pipeFds[2] = {-1, -1};
    // O_CLOEXEC keeps both pipe ends out of the child, and the dup2 onto descriptor 1 gives the
    // child a copy without that flag.
    if (output && ::pipe2(pipeFds, O_CLOEXEC) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    if (output)
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // The program's own descriptors (its X connections above all) are not
    // the child's business: a desktop manager started here outlives us.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t child = 0;
    const int spawned = ::posix_spawnp(&child, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end so that the reads below see end of file once the child's
    // copy is gone.
    if (output)
        ::close(pipeFds[1]);
    if (spawned != 0) {
        if (output)
            ::close(pipeFds[0]);
        return -1;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    char buffer[4096];
    while (output) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd p{pipeFds[0], POLLIN, 0};
        // poll waits only for the time left. A timeout or an interrupted poll loops back to the
        // deadline check, which then ends the reading.
        const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
        if (ready <= 0)
            continue;
        const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
        if (n > 0)
            output->append(buffer, static_cast<std::size_t>(n));
        else if (!(n < 0 && errno == EINTR))
            break;
    }
    if (output)
        ::close(pipeFds[0]);
    // The same deadline covers both the output and the wait, so timeoutMs bounds the whole
    // command.
    return WaitForChild(child, deadline);
}

}  // namespace deskhook
