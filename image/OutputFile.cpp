/*
 * Writes a picture's bytes either to a path or to a given descriptor, through a 64 KB buffer. Open
 * chooses the route: an existing regular file, or a path where nothing exists, goes through
 * SafeFileWriter; anything else that exists, or a link to nothing, is opened and truncated in
 * place; a given descriptor is duplicated. Write gathers bytes in the buffer, Flush and WriteAll
 * pass them on, and Commit flushes and then finishes the writer or closes the descriptor. Fail
 * keeps the first error code and its text, so a later failure does not replace the reason
 * reported.
 */
#include "image/OutputFile.h"

#include "base/ErrorText.h"
#include "base/SafeFileWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

namespace {

constexpr std::size_t kBufferBytes = std::size_t(64) << 10;

}  // namespace

OutputFile::OutputFile(std::string path) : m_path(std::move(path)) {}

OutputFile::OutputFile(int fd, std::string name) : m_path(std::move(name)), m_given(fd) {}

OutputFile::~OutputFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Returns false so that callers can write `return step || Fail(errno)`; if a write fails with
// ENOSPC and a close then fails too, the ENOSPC text is the one kept.
bool OutputFile::Fail(int error)
{
    if (m_error == 0) {
        m_error = error;
        m_errorString = ErrorText(error);
    }
    return false;
}

bool OutputFile::Open()
{
    // A second Open is refused with EINVAL rather than reopening and losing the first file.
    if (m_open)
        return Fail(EINVAL);
    if (m_given >= 0) {
        if (!OpenGiven())
            return false;
        Buffer();
        m_open = true;
        return true;
    }
    const char* native = m_path.c_str();
    struct stat existing {};
    bool opened = false;
    if (::stat(native, &existing) == 0) {  // through any links
        if (S_ISDIR(existing.st_mode)) {
            m_errorString = "it is a folder";
            m_error = EISDIR;
            return false;
        }
        if (S_ISREG(existing.st_mode)) {
            opened = OpenSafely();
        } else {
            opened = OpenSpecial();
        }
    } else if (errno != ENOENT) {
        // Any stat failure other than a missing path, such as EACCES on a parent folder, is
        // reported as it is.
        return Fail(errno);
    } else {
        struct stat link {};
        // A link to nothing yet: the file is made where it points, as cp does.
        opened = ::lstat(native, &link) == 0 ? OpenSpecial() : OpenSafely();
    }
    if (!opened)
        return false;
    Buffer();
    m_open = true;
    return true;
}

// Left as the allocator gives it: zeroing it would touch pages that a small
// file never reaches.
void OutputFile::Buffer()
{
    m_buffer.reset(new char[kBufferBytes]);
    m_bufferBytes = kBufferBytes;
}

bool OutputFile::OpenSpecial()
{
    m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    return m_fd >= 0 || Fail(errno);
}

// A copy of the descriptor, closed on Commit (reporting what the close
// reports) while the given one stays open.
bool OutputFile::OpenGiven()
{
    m_fd = ::fcntl(m_given, F_DUPFD_CLOEXEC, 3);
    return m_fd >= 0 || Fail(errno);
}

bool OutputFile::OpenSafely()
{
    m_writer = std::make_unique<SafeFileWriter>(m_path, SafeFileWriter::Links::Follow,
                                                SafeFileWriter::Sync::WhenReplacing);
    if (m_writer->Open())
        return true;
    Fail(m_writer->Error());
    m_errorString = m_writer->Reason();
    return false;
}

bool OutputFile::WriteAll(const char* data, std::size_t size)
{
    if (m_writer)
        return m_writer->Write(data, size) || Fail(m_writer->Error());
    while (size > 0) {
        // Each call is capped at SSIZE_MAX so that its result fits; a partial write loops on the
        // rest, EINTR retries, and a write of 0 bytes counts as EIO so that the loop cannot spin.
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
    // The count is cleared before writing so that a failed flush never sends the same bytes twice.
    const std::size_t used = m_used;
    m_used = 0;
    return m_error == 0 && WriteAll(m_buffer.get(), used);
}

bool OutputFile::Write(const void* data, std::size_t size)
{
    if (m_error != 0 || (m_fd < 0 && !m_writer))
        return false;
    // Buffered bytes go out first to keep the order. With 60 KB buffered, 10 KB more flushes the
    // 60 KB and then copies the 10 KB; 100 KB flushes and then goes straight through without a
    // copy.
    if (m_used + size > m_bufferBytes && !Flush())
        return false;
    if (size >= m_bufferBytes)
        return WriteAll(static_cast<const char*>(data), size);
    if (size > 0)
        std::memcpy(m_buffer.get() + m_used, data, size);
    m_used += size;
    return true;
}

bool OutputFile::Commit()
{
    if ((m_fd < 0 && !m_writer) || !Flush())
        return false;
    // The file counts as closed once the flush succeeds, so a later Write fails because there is
    // no descriptor or writer left.
    m_open = false;
    if (m_writer) {
        const bool done = m_writer->Commit();
        const int error = m_writer->Error();
        m_writer.reset();
        return done || Fail(error);
    }
    // The descriptor is cleared before the close so that the destructor cannot close it a second
    // time.
    const int fd = m_fd;
    m_fd = -1;
    return ::close(fd) == 0 || Fail(errno);
}
