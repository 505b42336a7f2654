#include "platform/wayland/WindowPlaces.h"

#include <QProcess>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace compositor {
namespace {

constexpr int kTimeoutMs = 2000;

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

class Socket {
public:
    explicit Socket(int fd) : m_fd(fd) {}
    ~Socket()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

bool WaitFor(int fd, short events)
{
    pollfd p{fd, events, 0};
    int ready;
    do
        ready = poll(&p, 1, kTimeoutMs);
    while (ready < 0 && errno == EINTR);
    return ready > 0 && (p.revents & events);
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        if (!WaitFor(fd, POLLOUT))
            return false;
        const ssize_t n = send(fd, bytes.constData() + done,
                               static_cast<std::size_t>(bytes.size() - done), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool ReadExactly(int fd, QByteArray& into, qsizetype size)
{
    into.resize(size);
    qsizetype done = 0;
    while (done < size) {
        if (!WaitFor(fd, POLLIN))
            return false;
        const ssize_t n = recv(fd, into.data() + done, static_cast<std::size_t>(size - done), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// One request on sway's IPC socket; nullopt when sway does not answer as it should.
std::optional<QByteArray> SwayRequest(const std::string& path, std::uint32_t type,
                                      const QByteArray& request = {})
{
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (socket.Fd() < 0 ||
        connect(socket.Fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return std::nullopt;
    QByteArray header, payload;
    if (!WriteAll(socket.Fd(), IpcMessage(type, request)) ||
        !ReadExactly(socket.Fd(), header, kHeaderSize))
        return std::nullopt;
    const auto length = IpcReplyLength(header, type);
    if (!length || !ReadExactly(socket.Fd(), payload, static_cast<qsizetype>(*length)))
        return std::nullopt;
    return payload;
}

// One request on Hyprland's request socket (what `hyprctl` sends), read to
// its end; empty when Hyprland does not answer.
QByteArray HyprlandRequest(const QByteArray& request)
{
    const std::string signature = Environment("HYPRLAND_INSTANCE_SIGNATURE");
    if (signature.empty() || signature.find('/') != std::string::npos)
        return {};
    // Newer Hyprland keeps it in the runtime folder, older in /tmp.
    for (const std::string& folder :
         {Environment("XDG_RUNTIME_DIR") + "/hypr/", std::string("/tmp/hypr/")}) {
        const std::string path = folder + signature + "/.socket.sock";
        sockaddr_un address{};
        if (path.size() >= sizeof address.sun_path)
            continue;
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, path.c_str(), path.size());
        Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (socket.Fd() < 0 ||
            connect(socket.Fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            continue;
        if (!WriteAll(socket.Fd(), request))
            return {};
        QByteArray reply;
        char chunk[4096];
        while (reply.size() < 65536 && WaitFor(socket.Fd(), POLLIN)) {
            const ssize_t n = recv(socket.Fd(), chunk, sizeof chunk, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            reply.append(chunk, n);
        }
        return reply;
    }
    return {};
}

QByteArray Hyprctl(const QString& what)
{
    QProcess hyprctl;
    hyprctl.start(QStringLiteral("hyprctl"), {what, QStringLiteral("-j")}, QIODevice::ReadOnly);
    if (!hyprctl.waitForFinished(kTimeoutMs) || hyprctl.exitStatus() != QProcess::NormalExit ||
        hyprctl.exitCode() != 0) {
        hyprctl.kill();
        hyprctl.waitForFinished(kTimeoutMs);
        return {};
    }
    return hyprctl.readAllStandardOutput().left(kMaxReplyBytes);
}

}  // namespace

std::string WindowPlacesProblem()
{
    if (!Environment("SWAYSOCK").empty() || !Environment("HYPRLAND_INSTANCE_SIGNATURE").empty())
        return {};
    return "this desktop does not tell programs where its windows are (sway and Hyprland do), "
           "so no window can be captured here; capture a region instead";
}

std::vector<WindowPlace> CurrentWindows()
{
    if (const std::string sway = Environment("SWAYSOCK"); !sway.empty()) {
        const auto tree = SwayRequest(sway, kGetTree);
        return tree ? SwayWindows(*tree, getpid()) : std::vector<WindowPlace>{};
    }
    if (!Environment("HYPRLAND_INSTANCE_SIGNATURE").empty())
        return HyprlandWindows(Hyprctl(QStringLiteral("clients")),
                               Hyprctl(QStringLiteral("monitors")));
    return {};
}

bool SwayFullScreenEverywhere(std::int64_t pid)
{
    const std::string sway = Environment("SWAYSOCK");
    const auto tree = sway.empty() ? std::nullopt : SwayRequest(sway, kGetTree);
    if (!tree)
        return false;
    for (const WindowPlace& w : SwayWindows(*tree)) {
        if (w.pid != pid || !w.fullscreen || w.id >= (1ull << 63))
            continue;
        const QByteArray command =
            "[con_id=" + QByteArray::number(qulonglong(w.id)) + "] fullscreen enable global";
        return SwayRequest(sway, kRunCommand, command).has_value();
    }
    return false;
}

std::optional<QPoint> PointerPosition()
{
    if (Environment("HYPRLAND_INSTANCE_SIGNATURE").empty())
        return std::nullopt;
    return HyprlandCursor(HyprlandRequest("j/cursorpos"));
}

std::optional<TopLevelWindow> WindowAt(QPoint point)
{
    const auto place = TopWindowAt(CurrentWindows(), point, getpid());
    if (!place)
        return std::nullopt;
    return TopLevelWindow{static_cast<WId>(place->id), place->rect};
}

// The compositor tells window places in its layout's pixels; the program
// works in device pixels.
std::optional<TopLevelWindow> WindowAtDevice(QPoint device, const ScreenLayout& layout)
{
    const QPointF logical = layout.ToLogical(device);
    auto window = WindowAt(QPoint(static_cast<int>(std::floor(logical.x())),
                                  static_cast<int>(std::floor(logical.y()))));
    if (window)
        window->rect = layout.ToDeviceRect(window->rect);
    return window;
}

}  // namespace compositor
