/*
 * Unix-domain stream sockets with every wait bounded by poll against a steady-clock deadline.
 * Connecting keeps retrying a full listener queue every 10 ms until its deadline, then hands back
 * a blocking descriptor; the listening socket stays non-blocking. Each receive first waits in poll
 * and then calls recv with MSG_DONTWAIT, so a wake-up that finds nothing loops instead of
 * blocking. ReceiveLine holds one deadline for the whole line, while ReceiveExactly and
 * ReceiveToEnd give each read a fresh timeout.
 */
#include "base/LocalSocket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

bool FillAddress(std::string_view path, sockaddr_un& address)
{
    // The zero fill below supplies sun_path's terminating byte, so a path of sizeof(sun_path)
    // bytes (108 on Linux) or more is refused, as is an empty one.
    if (path.empty() || path.size() >= sizeof(address.sun_path))
        return false;
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.data(), path.size());
    return true;
}

int RemainingMs(Clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // A past deadline gives 0, so poll only looks once; the clamp keeps the value within int, and
    // since WaitFor treats a poll time-out as final, a wait never lasts past one minute.
    return static_cast<int>(std::clamp<long long>(left, 0, 60000));
}

// Waits until `fd` is ready for `events`; false when the time ran out.
bool WaitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        pollfd entry{fd, events, 0};
        const int ready = ::poll(&entry, 1, RemainingMs(deadline));
        if (ready > 0)
            return true;
        // An interrupted poll is retried with the time still left; a time-out or any other error
        // ends the wait.
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

Clock::time_point In(int timeoutMs) { return Clock::now() + std::chrono::milliseconds(timeoutMs); }

// One recv of at most `size` bytes, waiting first; -1 on failure or time out, 0 at the peer's end.
ssize_t ReceiveSome(int fd, char* into, std::size_t size, Clock::time_point deadline)
{
    for (;;) {
        if (!WaitFor(fd, POLLIN, deadline))
            return -1;
        const ssize_t got = ::recv(fd, into, size, MSG_DONTWAIT);
        // Readiness can vanish before recv runs; with MSG_DONTWAIT that shows as EAGAIN and sends
        // the loop back to poll.
        if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        return got;
    }
}

}  // namespace

bool FitsLocalAddress(std::string_view path)
{
    sockaddr_un address{};
    return FillAddress(path, address);
}

int ConnectLocal(std::string_view path, int timeoutMs)
{
    sockaddr_un address{};
    if (!FillAddress(path, address))
        return -1;
    const Clock::time_point deadline = In(timeoutMs);
    for (;;) {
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
        if ((error != EAGAIN && error != EINTR) || Clock::now() >= deadline)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

int ListenLocal(std::string_view path, int backlog)
{
    sockaddr_un address{};
    if (!FillAddress(path, address))
        return -1;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // The folder is private already; the socket file is too, from its birth.
    const mode_t mask = ::umask(077);
    const bool bound =
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::umask(mask);
    if (!bound || ::listen(fd, backlog) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SendAll(int fd, std::string_view bytes, int timeoutMs)
{
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t sent = ::send(fd, data, left, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (sent > 0) {
            data += sent;
            left -= static_cast<std::size_t>(sent);
            continue;
        }
        if (sent < 0 && errno == EINTR)
            continue;
        // Every stall gets a fresh timeoutMs, so a slow reader can stretch the whole send well
        // past it.
        if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) &&
            WaitFor(fd, POLLOUT, In(timeoutMs)))
            continue;
        return false;
    }
    return true;
}

std::string ReceiveLine(int fd, std::size_t maxBytes, int timeoutMs)
{
    const Clock::time_point deadline = In(timeoutMs);
    std::string line;
    char byte = 0;
    while (line.size() < maxBytes) {
        // One byte per recv leaves anything after the newline in the socket; with maxBytes 64 and
        // no newline among 64 bytes, the result is empty.
        if (ReceiveSome(fd, &byte, 1, deadline) <= 0)
            return {};
        line.push_back(byte);
        if (byte == '\n')
            return line;
    }
    return {};
}

bool ReceiveExactly(int fd, char* into, std::size_t size, int timeoutMs)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ReceiveSome(fd, into + done, size - done, In(timeoutMs));
        if (got <= 0)
            return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

std::size_t ReceiveToEnd(int fd, char* into, std::size_t capacity, int timeoutMs)
{
    std::size_t done = 0;
    while (done < capacity) {
        const ssize_t got = ReceiveSome(fd, into + done, capacity - done, In(timeoutMs));
        // A time-out, an error and the peer's close all end the read alike; only the count tells
        // the caller what came.
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}
