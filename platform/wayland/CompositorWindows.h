#pragma once
// Where the compositor says its windows are: sway's window tree (its IPC's
// get_tree reply) and Hyprland's client list (`hyprctl clients -j` with
// `hyprctl monitors -j`). Both come from another process, so nothing in them
// is trusted: a reply that is not what it should be gives no windows, and a
// window with a broken or absurd rectangle is left out. Plain QtCore, no
// Wayland: private to platform/ and fuzzed.
#include <QByteArray>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <optional>
#include <vector>

namespace compositor {

struct WindowPlace {
    QRect rect;  // in the compositor's layout, frame included
    std::int64_t pid = 0;
    std::uint64_t id = 0;  // the compositor's own, never 0
    bool fullscreen = false;
};

// The visible windows, topmost first (fullscreen, then floating, then tiled;
// later floating ones above earlier ones). Empty when the reply is not a tree.
// Windows that a full-screen window of the process `ownPid` hides (the
// frozen picture of the portal route) count as visible.
std::vector<WindowPlace> SwayWindows(const QByteArray& tree, std::int64_t ownPid = 0);
// The mapped, shown windows on the monitors' active workspaces, topmost first.
std::vector<WindowPlace> HyprlandWindows(const QByteArray& clients, const QByteArray& monitors);

// Where Hyprland's pointer is (its `cursorpos` request, as JSON: "x" and
// "y" in its layout, whole or not); nullopt when the reply is not that.
std::optional<QPoint> HyprlandCursor(const QByteArray& reply);

// The topmost window holding `point` that is not of the process `ownPid`.
std::optional<WindowPlace> TopWindowAt(const std::vector<WindowPlace>& windows, QPoint point,
                                       std::int64_t ownPid);

// sway's IPC framing ("i3-ipc", payload length and type, both 32-bit in the
// machine's byte order).
inline constexpr std::uint32_t kRunCommand = 0;
inline constexpr std::uint32_t kGetTree = 4;
inline constexpr int kHeaderSize = 14;
inline constexpr std::uint32_t kMaxReplyBytes = 64u * 1024 * 1024;
QByteArray IpcMessage(std::uint32_t type, const QByteArray& payload = {});
// The payload length of a reply of `type` from its header; nullopt when the
// header is not one or the length is beyond kMaxReplyBytes.
std::optional<std::uint32_t> IpcReplyLength(const QByteArray& header, std::uint32_t type);

}  // namespace compositor
