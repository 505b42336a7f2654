/*
 * Wraps a POSIX descriptor. Open takes standard input for "-" or opens the path read-only, and
 * records a size only for regular files. Read and ReadAt retry reads that a signal interrupted.
 * ReadUpTo builds on Read to fill a vector chunk by chunk up to a limit.
 */
#include "image/InputFile.h"

#include "base/ErrorText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// ReadUpTo grows the vector by at most 1 MiB a read, so a large limit is not allocated before the
// data arrives.
constexpr std::size_t kChunkBytes = std::size_t(1) << 20;

}  // namespace

std::string CannotReadText(const std::string& path, const std::string& why)
{
    return "cannot read '" + path + "': " + why;
}

InputFile::~InputFile()
{
    // Standard input (0) is left open, and -1 means nothing was opened.
    if (m_fd > STDIN_FILENO)
        ::close(m_fd);
}

bool InputFile::Open(const std::string& path, std::string* reason)
{
    if (path == "-") {
        m_fd = STDIN_FILENO;
    } else {
        struct stat info {};
        // A folder is refused by stat before open, with its own reason. When stat fails, open is
        // still tried, and its errno gives the reason.
        if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            *reason = CannotReadText(path, "it is a folder");
            return false;
        }
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    }
    if (m_fd < 0) {
        *reason = CannotReadText(path, ErrorText(errno));
        return false;
    }
    struct stat info {};
    const bool regular = ::fstat(m_fd, &info) == 0 && S_ISREG(info.st_mode);
    // Pipes and terminals get -1, since their st_size does not tell how much will be read.
    m_size = regular ? std::int64_t(info.st_size) : -1;
    return true;
}

std::ptrdiff_t InputFile::Read(std::uint8_t* out, std::size_t size)
{
    for (;;) {
        // Only EINTR is retried; end of input (0) and other errors return at once.
        const ssize_t n = ::read(m_fd, out, size);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

std::ptrdiff_t InputFile::ReadAt(std::uint8_t* out, std::size_t size, std::uint64_t offset) const
{
    for (;;) {
        const ssize_t n = ::pread(m_fd, out, size, off_t(offset));
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

bool ReadUpTo(InputFile& input, std::vector<std::uint8_t>& bytes, std::size_t limit)
{
    while (bytes.size() < limit) {
        const std::size_t at = bytes.size();
        const std::size_t want = std::min(limit - at, kChunkBytes);
        // The vector is grown before reading and trimmed to what came. With limit 256, a read of
        // 100 leaves size 100 and the loop asks for 156 more; a failed read keeps only the earlier
        // bytes.
        bytes.resize(at + want);
        const std::ptrdiff_t got = input.Read(bytes.data() + at, want);
        bytes.resize(at + std::size_t(std::max<std::ptrdiff_t>(got, 0)));
        if (got < 0)
            return false;
        if (got == 0)
            return true;
    }
    return true;
}
