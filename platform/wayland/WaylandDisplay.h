#pragma once
// The program's own connection to the Wayland compositor (not Qt's), the
// globals it offers and shared-memory buffers. Private to platform/.
#include "platform/ScreenLayout.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct wl_buffer;
struct wl_compositor;
struct wl_display;
struct wl_output;
struct wl_registry;
struct wl_seat;
struct wl_shm;
struct zwlr_layer_shell_v1;
struct zwlr_screencopy_manager_v1;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

namespace wayland {

struct Output {
    wl_output* output = nullptr;
    zxdg_output_v1* xdgOutput = nullptr;
    std::uint32_t name = 0;
    QPoint position;    // in the compositor's layout
    QSize modeSize;     // the current mode, in device pixels
    QSize logicalSize;  // its size in the layout, where xdg-output tells it
    std::string label;  // its name (xdg-output 2), as "HEADLESS-1" or "DP-2"
    int scale = 1;
    // xdg-output told the position: wlroots' wl_output says (0, 0) for every output.
    bool placed = false;
    // Where the output lies in the layout.
    QRect Rect() const
    {
        return QRect(position, logicalSize.isValid() ? logicalSize : modeSize / std::max(scale, 1));
    }
    // Its size in device pixels: its mode's, turned with the output.
    QSize DeviceSize() const
    {
        const QSize logical = Rect().size();
        QSize device = modeSize.isValid() ? modeSize : logical * std::max(scale, 1);
        if ((logical.width() > logical.height()) != (device.width() > device.height()))
            device.transpose();
        return device;
    }
    // Device pixels per layout pixel (2 at scale 2; 1.5 at a fractional 1.5).
    double Ratio() const
    {
        const QRect logical = Rect();
        return logical.width() > 0 ? double(DeviceSize().width()) / logical.width() : 1.0;
    }
};

class Connection {
public:
    // The connection to $WAYLAND_DISPLAY the program's parts share; made
    // when none holds one, closed when the last holder lets go.
    static std::shared_ptr<Connection> Shared();

    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool IsOpen() const { return display != nullptr; }
    // The compositor offers what the wlroots route needs to read the screen.
    bool CanCopyScreen() const { return screencopy && shm && !outputs.empty(); }
    // ... and to follow the pointer over the whole desktop.
    bool CanOverlay() const { return layerShell && compositor && seat && shm; }
    // Where an output lies in device pixels: its layout corner moved by
    // what the outputs left of and above it grew (DeviceCorners), all its
    // device pixels from there.
    QRect DeviceRect(const Output& output) const;
    // The union of the outputs, in device pixels.
    QRect Bounds() const;
    // The outputs as monitors: the compositor's names, their device rects,
    // device pixels per layout pixel as the scale, the layout corner; the
    // first at the layout's origin (else the first) is the primary.
    std::vector<MonitorInfo> Monitors() const;

    // How long the program waits for the compositor's answer to a request
    // (a roundtrip, a screen copy) before it goes on without it: a busy
    // compositor answers within a frame or a few, one that never answers
    // must not hold the program.
    static constexpr int kAnswerMs = 2000;

    // Sends what is queued; false once the connection broke or the
    // compositor has not read for kAnswerMs.
    bool Flush();
    // Reads and dispatches events until `done` holds; false when the
    // connection breaks or `timeoutMs` passes first.
    template <class Done>
    bool DispatchUntil(Done done, int timeoutMs = kAnswerMs)
    {
        using Clock = std::chrono::steady_clock;
        const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!done()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
            if (left <= 0 || !DispatchOnce(static_cast<int>(left)))
                return false;
        }
        return true;
    }
    // The compositor has handled every request sent before; false when it
    // did not say so within `timeoutMs` or the connection broke.
    bool Roundtrip(int timeoutMs = kAnswerMs);
    // Dispatches what the socket has without blocking (after a notifier said it is readable).
    bool DispatchReadable();
    int Fd() const;

    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    wl_seat* seat = nullptr;
    std::uint32_t seatCapabilities = 0;
    zwlr_screencopy_manager_v1* screencopy = nullptr;
    std::uint32_t screencopyVersion = 0;
    zwlr_layer_shell_v1* layerShell = nullptr;
    zxdg_output_manager_v1* xdgOutputs = nullptr;
    std::vector<std::unique_ptr<Output>> outputs;

    // Asks xdg-output where `output` lies (when the compositor offers it).
    void Place(Output& output);

private:
    // Dispatches the events queued, else waits up to `timeoutMs` for more
    // and dispatches them; false once the connection broke.
    bool DispatchOnce(int timeoutMs);
};

// A wl_shm buffer in an anonymous shared file, mapped into the process.
class ShmBuffer {
public:
    // Null when the file or the buffer cannot be made.
    static std::unique_ptr<ShmBuffer> Create(wl_shm* shm, int width, int height, int stride,
                                             std::uint32_t format);
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    bool Fits(int w, int h, int s, std::uint32_t f) const
    {
        return w == width && h == height && s == stride && f == format;
    }

    wl_buffer* buffer = nullptr;
    unsigned char* data = nullptr;
    int width = 0, height = 0, stride = 0;
    std::uint32_t format = 0;

private:
    ShmBuffer() = default;
    std::size_t m_size = 0;
};

}  // namespace wayland
