#include "base/SafeFileWriter.h"

#include "base/ErrorText.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

std::atomic<bool> g_namedOnly{false};
std::atomic<int (*)(int)> g_sync{nullptr};  // null: fsync

// Named temporary files to remove when a signal ends the process. Fixed
// storage: the handler may touch nothing that allocates or locks.
constexpr int kCleanupSlots = 16;
struct CleanupSlot {
    std::atomic<int> state{0};  // 0 free, 1 being filled, 2 holds a name
    char path[PATH_MAX] = {};   // initialised, so that no start-up code touches the 16 pages
};
CleanupSlot g_cleanup[kCleanupSlots];
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction g_previous[3];

void RemoveTemporaries(int signal)
{
    for (CleanupSlot& slot : g_cleanup)
        if (slot.state.load() == 2)
            ::unlink(slot.path);
    for (int k = 0; k < 3; ++k) {
        if (kCleanupSignals[k] != signal)
            continue;
        const struct sigaction& before = g_previous[k];
        if (before.sa_handler == SIG_IGN)
            return;
        if (!(before.sa_flags & SA_SIGINFO) && before.sa_handler != SIG_DFL) {
            before.sa_handler(signal);
            return;
        }
        // The signal's own way of ending the process, once the files are gone.
        ::sigaction(signal, &before, nullptr);
        ::raise(signal);
    }
}

int RegisterTemporary(const std::string& path)
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action {};
        action.sa_handler = RemoveTemporaries;
        sigemptyset(&action.sa_mask);
        for (int k = 0; k < 3; ++k)
            ::sigaction(kCleanupSignals[k], &action, &g_previous[k]);
    });
    if (path.size() >= PATH_MAX)
        return -1;
    for (int k = 0; k < kCleanupSlots; ++k) {
        int expected = 0;
        if (!g_cleanup[k].state.compare_exchange_strong(expected, 1))
            continue;
        std::memcpy(g_cleanup[k].path, path.c_str(), path.size() + 1);
        g_cleanup[k].state.store(2);
        return k;
    }
    return -1;
}

void UnregisterTemporary(int slot)
{
    if (slot >= 0)
        g_cleanup[slot].state.store(0);
}

std::string FolderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string RandomSuffix()
{
    unsigned char bytes[8] = {};
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
        return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

// The rule the kernel's protected_symlinks applies to opens, for the links
// resolved here (no open follows them, so the kernel cannot): in a sticky
// folder anyone may write to, a link is followed only when it is the
// process's own or the folder owner's.
bool MayFollow(const std::string& link, const struct stat& info)
{
    struct stat folder {};
    if (::stat(FolderOf(link).c_str(), &folder) != 0)
        return false;
    const bool shared = (folder.st_mode & S_ISVTX) && (folder.st_mode & S_IWOTH);
    return !shared || info.st_uid == ::geteuid() || info.st_uid == folder.st_uid;
}

// Where a chain of links at `path` ends (the path itself when it is no
// link); false when a link on the way may not be followed.
bool FollowLinks(std::string& path)
{
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return true;
        if (!MayFollow(path, info))
            return false;
        char link[PATH_MAX];
        const ssize_t n = ::readlink(path.c_str(), link, sizeof link - 1);
        if (n <= 0)
            return true;
        link[n] = '\0';
        path = link[0] == '/' ? std::string(link) : FolderOf(path) + "/" + link;
    }
    return true;
}

}  // namespace

SafeFileWriter::SafeFileWriter(std::string target, Links links, Sync sync)
    : m_path(std::move(target)), m_links(links), m_sync(sync)
{}

SafeFileWriter::~SafeFileWriter() { Discard(); }

void SafeFileWriter::UseNamedTemporariesOnly(bool named) { g_namedOnly = named; }

void SafeFileWriter::UseSync(int (*sync)(int fd)) { g_sync = sync; }

bool SafeFileWriter::Fail(int error)
{
    if (m_error == 0)
        m_error = error;
    Discard();
    return false;
}

void SafeFileWriter::Discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temporary.empty())
        ::unlink(m_temporary.c_str());
    m_temporary.clear();
    UnregisterTemporary(m_cleanupSlot);
    m_cleanupSlot = -1;
}

std::string SafeFileWriter::ErrorMessage() const
{
    const std::string reason =
        m_error == ESPIPE || m_refusedLink ? Reason() : std::strerror(m_error);
    return "Cannot write " + m_path + ": " + reason;
}

std::string SafeFileWriter::Reason() const
{
    if (m_refusedLink)
        return "it is another user's link in a shared folder";
    return m_error == ESPIPE ? "it is not a regular file" : ErrorText(m_error);
}

bool SafeFileWriter::Open()
{
    if (m_fd >= 0 || m_path.empty())
        return Fail(EINVAL);
    m_target = m_path;
    if (m_links == Links::Follow && !FollowLinks(m_target)) {
        m_refusedLink = true;
        return Fail(EACCES);
    }
    struct stat existing {};
    const bool exists = ::lstat(m_target.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        return Fail(EISDIR);
    // A device or a pipe is never replaced by a file; a link in Replace mode is.
    if (exists && !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode))
        return Fail(ESPIPE);
    const std::string folder = FolderOf(m_target);
    const std::string name =
        m_target.substr(m_target.rfind('/') == std::string::npos ? 0 : m_target.rfind('/') + 1);
    if (!OpenUnnamed(folder) && (m_error != 0 || !OpenNamed(folder, name)))
        return false;
    if (exists && S_ISREG(existing.st_mode)) {
        // Refused unless the process may (root, or the same owner): then the
        // file simply becomes ours, as any new file would.
        [[maybe_unused]] const int owned = ::fchown(m_fd, existing.st_uid, existing.st_gid);
        if (::fchmod(m_fd, existing.st_mode & 0777) != 0)
            return Fail(errno);
    }
    return true;
}

bool SafeFileWriter::OpenUnnamed(const std::string& folder)
{
    if (g_namedOnly)
        return false;
    // 0666 less the umask, as any new file.
    m_fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (m_fd >= 0) {
        m_unnamed = true;
        return true;
    }
    // The file system (or the kernel) has no unnamed files: a named one then.
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)
        return false;
    return Fail(errno);
}

bool SafeFileWriter::OpenNamed(const std::string& folder, const std::string& name)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temporary = folder + "/." + name + "." + RandomSuffix() + ".tmp";
        // Registered first, so a signal between the two leaves nothing.
        m_cleanupSlot = RegisterTemporary(temporary);
        m_fd = ::open(temporary.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
        if (m_fd >= 0) {
            m_temporary = temporary;
            return true;
        }
        const int error = errno;
        UnregisterTemporary(m_cleanupSlot);
        m_cleanupSlot = -1;
        if (error != EEXIST)
            return Fail(error);
    }
    return Fail(EEXIST);
}

bool SafeFileWriter::Write(const void* data, std::size_t size)
{
    if (m_fd < 0)
        return Fail(m_error != 0 ? m_error : EBADF);
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(m_fd, bytes, std::min<std::size_t>(size, SSIZE_MAX));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Fail(n < 0 ? errno : EIO);
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool SafeFileWriter::Commit()
{
    if (m_fd < 0)
        return Fail(m_error != 0 ? m_error : EBADF);
    if (m_sync == Sync::WhenReplacing && PlaceAsNew())
        return true;
    if (m_error != 0)
        return false;
    int (*const sync)(int) = g_sync.load();
    if ((sync ? sync(m_fd) : ::fsync(m_fd)) != 0)
        return Fail(errno);
    if (m_unnamed) {
        // A name for the finished file beside the target, then the rename.
        const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
        const std::string folder = FolderOf(m_target);
        const std::string name =
            m_target.substr(m_target.rfind('/') == std::string::npos ? 0 : m_target.rfind('/') + 1);
        for (int attempt = 0; attempt < 100 && m_temporary.empty(); ++attempt) {
            const std::string temporary = folder + "/." + name + "." + RandomSuffix() + ".tmp";
            // Registered first, so a signal between the link and the rename leaves nothing.
            m_cleanupSlot = RegisterTemporary(temporary);
            int linked =
                ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW);
            if (linked != 0 && errno == ENOENT)  // no /proc: the privileged way
                linked = ::linkat(m_fd, "", AT_FDCWD, temporary.c_str(), AT_EMPTY_PATH);
            if (linked == 0) {
                m_temporary = temporary;
                continue;
            }
            const int error = errno;
            UnregisterTemporary(m_cleanupSlot);
            m_cleanupSlot = -1;
            if (error != EEXIST)
                return Fail(error);
        }
        if (m_temporary.empty())
            return Fail(EEXIST);
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        return Fail(errno);
    if (::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        return Fail(errno);
    m_temporary.clear();
    UnregisterTemporary(m_cleanupSlot);
    m_cleanupSlot = -1;
    return true;
}

// The finished file takes the target's name only where no file has it:
// linkat and RENAME_NOREPLACE never replace one. False, the file still open,
// when the name is taken (or the file system cannot say), for the synced
// rename; false with the file gone when closing it failed.
bool SafeFileWriter::PlaceAsNew()
{
    int placed = -1;
    if (m_unnamed) {
        const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
        placed = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, m_target.c_str(), AT_SYMLINK_FOLLOW);
        if (placed != 0 && errno == ENOENT)  // no /proc: the privileged way
            placed = ::linkat(m_fd, "", AT_FDCWD, m_target.c_str(), AT_EMPTY_PATH);
    } else {
        placed = ::renameat2(AT_FDCWD, m_temporary.c_str(), AT_FDCWD, m_target.c_str(),
                             RENAME_NOREPLACE);
        if (placed == 0) {
            m_temporary.clear();
            UnregisterTemporary(m_cleanupSlot);
            m_cleanupSlot = -1;
        }
    }
    if (placed != 0)
        return false;
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) == 0)
        return true;
    const int error = errno;
    ::unlink(m_target.c_str());  // the name was new: what a failed close left goes
    return Fail(error);
}

bool WriteFileSafely(const std::string& path, std::string_view bytes, std::string* error,
                     SafeFileWriter::Links links)
{
    SafeFileWriter file(path, links);
    if (file.Open() && file.Write(bytes.data(), bytes.size()) && file.Commit())
        return true;
    if (error)
        *error = file.ErrorMessage();
    return false;
}
