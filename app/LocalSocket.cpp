/*
 * Wraps Unix-domain stream sockets in plain POSIX calls: FillAddress builds each address, and
 * WaitFor bounds each wait with poll against a deadline. Listening sockets stay non-blocking,
 * connected ones are made blocking, and SendAll and ReceiveLine use non-blocking calls throughout,
 * waiting through poll.
 */
#include "app/LocalSocket.h"

#include <QDeadlineTimer>
#include <QFile>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <thread>

namespace {

bool FillAddress(const QString& path, sockaddr_un& address)
{
    const QByteArray name = QFile::encodeName(path);
    // The memset leaves sun_path zero-filled, so the name must be non-empty and shorter than the
    // field to keep its terminating zero.
    if (name.isEmpty() || std::size_t(name.size()) >= sizeof(address.sun_path))
        return false;
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
    return true;
}

// Waits until `fd` is ready for `events`; false when the time ran out.
bool WaitFor(int fd, short events, const QDeadlineTimer& deadline)
{
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready =
            ::poll(&entry, 1, int(std::clamp<qint64>(deadline.remainingTime(), 0, 60000)));
        if (ready > 0)
            return true;
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

}  // namespace

bool FitsLocalAddress(const QString& path)
{
    sockaddr_un address{};
    return FillAddress(path, address);
}

int ConnectLocal(const QString& path, int timeoutMs)
{
    sockaddr_un address{};
    if (!FillAddress(path, address))
        return -1;
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // A non-blocking connect fails at once with EAGAIN when the queue is full instead of
        // hanging; a new socket is made for each try.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return -1;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            return fd;
        }
        const int error = errno;
        ::close(fd);
        // A full queue: the listener is there but has not taken the ones before.
        if ((error != EAGAIN && error != EINTR) || deadline.hasExpired())
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

int ListenLocal(const QString& path, int backlog)
{
    sockaddr_un address{};
    if (!FillAddress(path, address))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // The folder is private already; the socket file is too, from its birth.
    const mode_t mask = ::umask(077);
    // With umask 077, bind creates the socket file without group or other permissions; the old
    // mask is restored right after.
    const bool bound =
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::umask(mask);
    if (!bound || ::listen(fd, backlog) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SendAll(int fd, QByteArrayView bytes, int timeoutMs)
{
    const char* data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        // MSG_NOSIGNAL makes a closed peer an error rather than SIGPIPE; MSG_DONTWAIT leaves a
        // full buffer to WaitFor.
        const ssize_t sent = ::send(fd, data, std::size_t(left), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            data += sent;
            left -= sent;
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
            WaitFor(fd, POLLOUT, QDeadlineTimer(timeoutMs)))
            continue;
        return false;
    }
    return true;
}

QByteArray ReceiveLine(int fd, int maxBytes, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QByteArray line;
    char byte = 0;
    while (line.size() < maxBytes) {
        if (!WaitFor(fd, POLLIN, deadline))
            return {};
        // One byte per recv, so nothing past the newline is taken: the PNG bytes after an image
        // line stay in the socket for the next read.
        const ssize_t got = ::recv(fd, &byte, 1, MSG_DONTWAIT);
        if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        if (got <= 0)
            return {};
        line.append(byte);
        if (byte == '\n')
            return line;
    }
    // E.g. maxBytes 5 reads "show\n" whole, but maxBytes 4 stops after "show" and ends here with
    // an empty result.
    return {};
}
