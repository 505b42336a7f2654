// What a compositor answers about its windows, as another process may send
// it: sway's get_tree reply with its IPC header, Hyprland's client and
// monitor lists, its pointer position. Every window taken has a sane, non-empty rectangle and an id.
#include "platform/wayland/CompositorWindows.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Check(const std::vector<compositor::WindowPlace>& windows)
{
    for (const compositor::WindowPlace& w : windows) {
        if (w.rect.isEmpty() || w.rect.width() > (1 << 16) || w.rect.height() > (1 << 16) ||
            w.id == 0 || std::abs(w.rect.x()) > (1 << 20) || std::abs(w.rect.y()) > (1 << 20))
            std::abort();
        compositor::TopWindowAt(windows, w.rect.center(), w.pid);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray header = bytes.left(compositor::kHeaderSize);
    if (const auto length = compositor::IpcReplyLength(header, compositor::kGetTree))
        if (*length > compositor::kMaxReplyBytes)
            std::abort();
    Check(compositor::SwayWindows(bytes));
    if (const auto cursor = compositor::HyprlandCursor(bytes))
        if (std::abs(cursor->x()) > (1 << 20) || std::abs(cursor->y()) > (1 << 20))
            std::abort();
    // Hyprland: the clients, then after the first NUL byte the monitors.
    const qsizetype split = bytes.indexOf('\0');
    if (split >= 0)
        Check(compositor::HyprlandWindows(bytes.left(split), bytes.mid(split + 1)));
    return 0;
}
