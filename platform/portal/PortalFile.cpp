/*
 * Reads the screenshot through one descriptor and unlinks it only when the opened file and the
 * name still leading to it both pass the checks. A file that is read but fails them comes back
 * with its bytes, no problem and removed false.
 */
#include "platform/portal/PortalFile.h"

#include "base/Descriptor.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// File times on some file systems are whole seconds, or two.
constexpr std::time_t kClockSlack = 2;

// A file shorter than size fails; bytes beyond size are not read.
bool ReadAll(int fd, off_t size, QByteArray& bytes)
{
    bytes.resize(static_cast<qsizetype>(size));
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = read(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    bytes.truncate(done);
    return done == size;
}

// With requested at 1000, an mtime of 998 passes (998 + 2 >= 1000) and 997 does not.
bool MadeForThisRequest(const struct stat& opened, std::time_t requested)
{
    return S_ISREG(opened.st_mode) && opened.st_uid == geteuid() && opened.st_nlink == 1 &&
           opened.st_mtime + kClockSlack >= requested;
}

}  // namespace

PortalFile TakePortalFile(const std::string& path, std::time_t requested)
{
    PortalFile file;
    const Descriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat opened {};
    if (fd.Get() < 0 || fstat(fd.Get(), &opened) != 0) {
        file.problem = "the desktop portal's screenshot " + path +
                       " cannot be opened: " + std::strerror(errno);
        return file;
    }
    if (!S_ISREG(opened.st_mode)) {
        file.problem = "the desktop portal's screenshot " + path + " is not a file";
        return file;
    }
    if (!ReadAll(fd.Get(), opened.st_size, file.bytes)) {
        file.problem = "the desktop portal's screenshot " + path + " cannot be read whole";
        file.bytes.clear();
        return file;
    }
    // The name must still be the file that was read, and not a link to it.
    struct stat named {};
    // lstat does not follow links, so a symlink fails S_ISREG; equal device and inode show the
    // name still leads to the file that was read.
    if (!MadeForThisRequest(opened, requested) || lstat(path.c_str(), &named) != 0 ||
        !S_ISREG(named.st_mode) || named.st_dev != opened.st_dev || named.st_ino != opened.st_ino)
        return file;
    file.removed = unlink(path.c_str()) == 0;
    return file;
}
