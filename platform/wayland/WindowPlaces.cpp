/*
 * Finds where the compositor's windows are and where the pointer is, asking sway over its IPC
 * socket, or Hyprland through its request socket or the hyprctl tool, chosen by which environment
 * variable is set. Each request is bounded by a two-second timeout, and any failure becomes an
 * empty or absent answer rather than an error. Parsing of the replies is left to SwayWindows,
 * HyprlandWindows, HyprlandCursor and TopWindowAt; WindowAt converts between the program's device
 * pixels and the compositor's layout pixels around that lookup.
 */
#include "platform/wayland/WindowPlaces.h"

#include "base/LocalSocket.h"

#include <QProcess>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <string_view>

namespace compositor {
namespace {

constexpr int kTimeoutMs = 2000;
// No pointer position is longer.
constexpr int kMaxHyprlandReply = 65536;

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string_view Bytes(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// One request on sway's IPC socket; nullopt when sway does not answer as it should.
std::optional<QByteArray> SwayRequest(const std::string& path, std::uint32_t type,
                                      const QByteArray& request = {})
{
    // Each request opens its own connection; the fixed-size header is read first because it gives
    // the payload's length.
    const Descriptor socket(ConnectLocal(path, kTimeoutMs));
    if (socket.Get() < 0 || !SendAll(socket.Get(), Bytes(IpcMessage(type, request)), kTimeoutMs))
        return std::nullopt;
    QByteArray header(kHeaderSize, Qt::Uninitialized);
    if (!ReceiveExactly(socket.Get(), header.data(), kHeaderSize, kTimeoutMs))
        return std::nullopt;
    // IpcReplyLength judges the header against the request type; nullopt means the reply is not
    // one to trust.
    const auto length = IpcReplyLength(header, type);
    if (!length)
        return std::nullopt;
    QByteArray payload(static_cast<qsizetype>(*length), Qt::Uninitialized);
    if (!ReceiveExactly(socket.Get(), payload.data(), *length, kTimeoutMs))
        return std::nullopt;
    return payload;
}

// One request on Hyprland's request socket (what `hyprctl` sends), read to
// its end; empty when Hyprland does not answer.
QByteArray HyprlandRequest(const QByteArray& request)
{
    const std::string signature = Environment("HYPRLAND_INSTANCE_SIGNATURE");
    // A signature containing '/' would name a path outside the hypr folder, so it is refused.
    if (signature.empty() || signature.find('/') != std::string::npos)
        return {};
    // Newer Hyprland keeps it in the runtime folder, older in /tmp.
    for (const std::string& folder :
         {Environment("XDG_RUNTIME_DIR") + "/hypr/", std::string("/tmp/hypr/")}) {
        const Descriptor socket(ConnectLocal(folder + signature + "/.socket.sock", kTimeoutMs));
        if (socket.Get() < 0)
            continue;
        if (!SendAll(socket.Get(), Bytes(request), kTimeoutMs))
            return {};
        // The reply is read into a fixed buffer and cut to the count ReceiveToEnd returns, so at
        // most kMaxHyprlandReply bytes are kept.
        QByteArray reply(kMaxHyprlandReply, Qt::Uninitialized);
        reply.resize(static_cast<qsizetype>(
            ReceiveToEnd(socket.Get(), reply.data(), kMaxHyprlandReply, kTimeoutMs)));
        return reply;
    }
    return {};
}

QByteArray Hyprctl(const QString& what)
{
    QProcess hyprctl;
    hyprctl.start(QStringLiteral("hyprctl"), {what, QStringLiteral("-j")}, QIODevice::ReadOnly);
    // On timeout, abnormal exit or a non-zero code the process is killed and waited for, and the
    // answer is empty.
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
    // Either variable being set counts as able, without checking that the compositor answers.
    if (!Environment("SWAYSOCK").empty() || !Environment("HYPRLAND_INSTANCE_SIGNATURE").empty())
        return {};
    return "this desktop does not tell programs where its windows are (sway and Hyprland do), "
           "so no window can be captured here; capture a region instead";
}

std::vector<WindowPlace> CurrentWindows()
{
    // When both variables are set, sway is the one asked.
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
        // Only the first full-screen window of pid with an id below 2^63 gets the command; the
        // result tells whether sway answered, not whether the window moved.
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

// The compositor tells window places in its layout's pixels; the program
// works in device pixels.
std::optional<TopLevelWindow> WindowAt(QPoint device, const ScreenLayout& layout)
{
    // Example: a device point at logical (-0.5, 10.7) becomes (-1, 10); floor rather than
    // truncation keeps points left of or above the origin on their own pixel.
    const QPointF logical = layout.ToLogical(device);
    const QPoint point(static_cast<int>(std::floor(logical.x())),
                       static_cast<int>(std::floor(logical.y())));
    const auto place = TopWindowAt(CurrentWindows(), point, getpid());
    if (!place)
        return std::nullopt;
    // The window's layout rectangle is mapped back to device pixels for the caller.
    return TopLevelWindow{static_cast<WId>(place->id), layout.ToDeviceRect(place->rect)};
}

}  // namespace compositor
