#include "image/OutputFile.h"

#include "base/ErrorText.h"
#include "base/SafeFileWriter.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace {

constexpr std::size_t kBufferBytes = std::size_t(64) << 10;

}  // namespace

OutputFile::OutputFile(const QString& path) : m_path(path) {}

OutputFile::~OutputFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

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
            opened = OpenSafely(native);
        } else {
            opened = OpenSpecial(native);
        }
    } else if (errno != ENOENT) {
        return Fail(errno);
    } else {
        struct stat link {};
        // A link to nothing yet: the file is made where it points, as cp does.
        opened = ::lstat(native.constData(), &link) == 0 ? OpenSpecial(native) : OpenSafely(native);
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

bool OutputFile::OpenSafely(const QByteArray& target)
{
    m_writer = std::make_unique<SafeFileWriter>(target.toStdString(), SafeFileWriter::Links::Follow);
    return m_writer->Open() || Fail(m_writer->Error());
}

bool OutputFile::WriteAll(const char* data, std::size_t size)
{
    if (m_writer)
        return m_writer->Write(data, size) || Fail(m_writer->Error());
    while (size > 0) {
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
    m_used = 0;
    return m_error == 0 && WriteAll(m_buffer.data(), used);
}

qint64 OutputFile::writeData(const char* data, qint64 size)
{
    if (m_error != 0 || (m_fd < 0 && !m_writer))
        return -1;
    const auto n = std::size_t(size);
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
    if ((m_fd < 0 && !m_writer) || !Flush())
        return false;
    QIODevice::close();
    if (m_writer) {
        const bool done = m_writer->Commit();
        const int error = m_writer->Error();
        m_writer.reset();
        return done || Fail(error);
    }
    const int fd = m_fd;
    m_fd = -1;
    return ::close(fd) == 0 || Fail(errno);
}
