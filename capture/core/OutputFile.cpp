/*
 * A QIODevice that writes a new regular file, or replaces an existing one, through a hidden
 * temporary in the same folder. The temporary is renamed over the target only in commit, and the
 * destructor unlinks it if commit never got that far, so a failed save leaves the old file as it
 * was. Other existing entries, such as devices or pipes, and dangling links are opened directly
 * and truncated. Writes gather in a 64 KiB buffer. The first error is kept, and after it every
 * write and commit fails.
 */
#include "capture/core/OutputFile.h"

#include "base/ErrorText.h"

#include <QFile>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t kBufferBytes = std::size_t(64) << 10;

// The folder the temporary goes into: "." for a bare name, "/" for a file directly under the root.
QByteArray FolderOf(const QByteArray& path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return ".";
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

}  // namespace

OutputFile::OutputFile(const QString& path) : m_path(path) {}

OutputFile::~OutputFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_temporary.isEmpty())
        ::unlink(m_temporary.constData());
}

// Keeps only the first error, so the reason shown is the cause rather than a later consequence. It
// always returns false, so callers can return it directly.
bool OutputFile::Fail(int error)
{
    if (m_error == 0) {
        m_error = error;
        setErrorString(ErrorText(error));
    }
    return false;
}

bool OutputFile::open(OpenMode mode)
{
    // Only write-only opening is accepted. Unbuffered may be added because the class does its own
    // buffering.
    if (isOpen() || (mode & ~QIODevice::Unbuffered) != QIODevice::WriteOnly)
        return Fail(EINVAL);
    const QByteArray native = QFile::encodeName(m_path);
    struct stat existing {};
    bool opened = false;
    if (::stat(native.constData(), &existing) == 0) {  // through any links
        if (S_ISDIR(existing.st_mode)) {
            setErrorString(QStringLiteral("it is a folder"));
            m_error = EISDIR;
            return false;
        }
        if (S_ISREG(existing.st_mode)) {
            // The resolved path becomes the target, so the rename replaces the file that a link
            // points at, not the link itself.
            char* real = ::realpath(native.constData(), nullptr);
            if (!real)
                return Fail(errno);
            const QByteArray target(real);
            std::free(real);
            opened = OpenTemporary(target, &existing);
        } else {
            opened = OpenSpecial(native);
        }
    } else if (errno != ENOENT) {
        return Fail(errno);
    } else {
        struct stat link {};
        // A link to nothing yet: the file is made where it points, as cp does.
        opened = ::lstat(native.constData(), &link) == 0 ? OpenSpecial(native) : OpenTemporary(native, nullptr);
    }
    if (!opened)
        return false;
    m_buffer.resize(kBufferBytes);
    return QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool OutputFile::OpenSpecial(const QByteArray& native)
{
    m_fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    return m_fd >= 0 || Fail(errno);
}

bool OutputFile::OpenTemporary(const QByteArray& target, const struct stat* existing)
{
    const QByteArray folder = FolderOf(target);
    const QByteArray name = target.mid(target.lastIndexOf('/') + 1);
    // Random base-36 names, with O_EXCL refusing any name that exists. After 100 collisions it
    // gives up with EEXIST.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray temporary = folder + "/." + name + '.' +
                                     QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        // 0666 less the umask, as any new file; an old file's bits come below.
        m_fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (m_fd < 0 && errno == EEXIST)
            continue;
        if (m_fd < 0)
            return Fail(errno);
        m_temporary = temporary;
        m_target = target;
        if (existing) {
            // Refused unless the process may (root, or the same owner): then
            // the file simply becomes ours, as any new file would.
            [[maybe_unused]] const int owned = ::fchown(m_fd, existing->st_uid, existing->st_gid);
            // Masking with 0777 copies only the permission bits, leaving the setuid, setgid and
            // sticky bits off the new file.
            if (::fchmod(m_fd, existing->st_mode & 0777) != 0)
                return Fail(errno);
        }
        return true;
    }
    return Fail(EEXIST);
}

bool OutputFile::WriteAll(const char* data, std::size_t size)
{
    while (size > 0) {
        // The size is capped at SSIZE_MAX so the result fits in ssize_t. Short writes loop, EINTR
        // retries, and a write of zero bytes counts as EIO.
        const ssize_t n = ::write(m_fd, data, std::min<std::size_t>(size, SSIZE_MAX));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Fail(n < 0 ? errno : EIO);
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

bool OutputFile::Flush()
{
    const std::size_t used = m_used;
    // Clearing the count first means a failed write is not retried with the same bytes on a later
    // flush.
    m_used = 0;
    return m_error == 0 && WriteAll(m_buffer.data(), used);
}

qint64 OutputFile::writeData(const char* data, qint64 size)
{
    if (m_error != 0 || m_fd < 0)
        return -1;
    const auto n = std::size_t(size);
    // E.g. with 60 KiB held and 8 KiB arriving, the total passes 64 KiB, so the held bytes go out
    // first. A chunk of 64 KiB or more is then written straight through rather than copied.
    if (m_used + n > m_buffer.size() && !Flush())
        return -1;
    if (n >= m_buffer.size())
        return WriteAll(data, n) ? size : -1;
    std::memcpy(m_buffer.data() + m_used, data, n);
    m_used += n;
    return size;
}

bool OutputFile::commit()
{
    if (m_fd < 0 || !Flush())
        return false;
    // Only the temporary is synced, so its data is on disk before the rename makes it the file.
    // Directly opened targets skip this.
    if (!m_temporary.isEmpty() && ::fsync(m_fd) != 0)
        return Fail(errno);
    const int fd = m_fd;
    // The descriptor is cleared before closing, so the destructor never closes it a second time,
    // even when close fails.
    m_fd = -1;
    if (::close(fd) != 0)
        return Fail(errno);
    QIODevice::close();
    if (m_temporary.isEmpty())
        return true;
    if (::rename(m_temporary.constData(), m_target.constData()) != 0)
        return Fail(errno);
    // Once renamed, the name no longer belongs to a temporary, so the destructor must not unlink
    // it.
    m_temporary.clear();
    return true;
}
