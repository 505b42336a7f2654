/*
 * Opens the program's own Wayland connection, binds the globals it uses from the registry, keeps
 * each output's layout place, current mode, scale and name up to date through listeners, and makes
 * wl_shm buffers backed by anonymous memory files. The constructor runs two roundtrips so that the
 * globals, and then the first events of the objects bound for them, are in before anyone reads the
 * outputs. Every later wait (DispatchUntil, Roundtrip, DispatchReadable) goes through
 * DispatchOnce. Outputs are owned by the connection's vector while their listeners hold raw
 * pointers to them. DeviceRect derives one output's device rectangle from all outputs together.
 */
#include "platform/wayland/WaylandDisplay.h"

#include "platform/ScreenLayout.h"

#include <wayland-client.h>

#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#include "wlr-screencopy-unstable-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"

#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace wayland {
namespace {

// The wl_output position counts only until xdg-output has placed the output, so xdg-output's
// position wins whichever event comes first.
void OutputGeometry(void* data, wl_output*, std::int32_t x, std::int32_t y, std::int32_t,
                    std::int32_t, std::int32_t, const char*, const char*, std::int32_t)
{
    auto* output = static_cast<Output*>(data);
    if (!output->placed)
        output->position = QPoint(x, y);
}

// Modes not flagged current are ignored, so modeSize is always the mode in use, in device pixels.
void OutputMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
                std::int32_t height, std::int32_t)
{
    if (flags & WL_OUTPUT_MODE_CURRENT)
        static_cast<Output*>(data)->modeSize = QSize(width, height);
}

void OutputDone(void*, wl_output*) {}

// Clamped to at least 1, so Rect's division and DeviceSize's multiplication never see zero or a
// negative factor.
void OutputScale(void* data, wl_output*, std::int32_t factor)
{
    static_cast<Output*>(data)->scale = std::max(factor, 1);
}

// The two null slots are wl_output version 4 events, which are never sent because Bind asks for at
// most version 3.
const wl_output_listener kOutputListener = {OutputGeometry, OutputMode, OutputDone,
                                            OutputScale,    nullptr,    nullptr};

void XdgPosition(void* data, zxdg_output_v1*, std::int32_t x, std::int32_t y)
{
    auto* output = static_cast<Output*>(data);
    output->position = QPoint(x, y);
    output->placed = true;
}

// A zero or negative size is ignored, so Rect falls back to modeSize divided by the scale.
void XdgSize(void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height)
{
    if (width > 0 && height > 0)
        static_cast<Output*>(data)->logicalSize = QSize(width, height);
}

void XdgDone(void*, zxdg_output_v1*) {}
void XdgName(void* data, zxdg_output_v1*, const char* name)
{
    // A null name gives an empty label, which Monitors replaces with "output-N"; other names are
    // cut to 64 characters.
    static_cast<Output*>(data)->label = name ? std::string(name).substr(0, 64) : std::string();
}
void XdgDescription(void*, zxdg_output_v1*, const char*) {}

const zxdg_output_v1_listener kXdgOutputListener = {XdgPosition, XdgSize, XdgDone, XdgName,
                                                    XdgDescription};

// Kept as a bit mask, so pointer and keyboard objects can be asked for once their bits appear.
void SeatCapabilities(void* data, wl_seat*, std::uint32_t capabilities)
{
    static_cast<Connection*>(data)->seatCapabilities = capabilities;
}

void SeatName(void*, wl_seat*, const char*) {}

const wl_seat_listener kSeatListener = {SeatCapabilities, SeatName};

// Asks for the lower of the offered and the handled version, so the bind never exceeds what the
// compositor offers or what the listeners here expect.
template <class T>
T* Bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface,
        std::uint32_t offered, std::uint32_t wanted)
{
    return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

// Keeps the first instance of each single global, but binds every output. An output is placed
// through xdg-output at once when the manager is already bound; otherwise the loop at the
// manager's arrival places it.
void Global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
            std::uint32_t version)
{
    auto* c = static_cast<Connection*>(data);
    const std::string_view kind = interface;
    if (kind == wl_compositor_interface.name && !c->compositor) {
        c->compositor = Bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
    } else if (kind == wl_shm_interface.name && !c->shm) {
        c->shm = Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    } else if (kind == wl_seat_interface.name && !c->seat) {
        c->seat = Bind<wl_seat>(registry, name, &wl_seat_interface, version, 5);
        wl_seat_add_listener(c->seat, &kSeatListener, c);
    } else if (kind == wl_output_interface.name) {
        // Held by unique_ptr so its address stays fixed while the vector grows, since the
        // listeners get that address as their data.
        auto output = std::make_unique<Output>();
        output->name = name;
        output->output = Bind<wl_output>(registry, name, &wl_output_interface, version, 3);
        wl_output_add_listener(output->output, &kOutputListener, output.get());
        c->Place(*output);
        c->outputs.push_back(std::move(output));
    } else if (kind == zwlr_screencopy_manager_v1_interface.name && !c->screencopy) {
        // Recorded with the same cap as the bind, so it is the version actually in use.
        c->screencopyVersion = std::min(version, 3u);
        c->screencopy = Bind<zwlr_screencopy_manager_v1>(
            registry, name, &zwlr_screencopy_manager_v1_interface, version, 3);
    } else if (kind == zwlr_layer_shell_v1_interface.name && !c->layerShell) {
        c->layerShell =
            Bind<zwlr_layer_shell_v1>(registry, name, &zwlr_layer_shell_v1_interface, version, 1);
    } else if (kind == zxdg_output_manager_v1_interface.name && !c->xdgOutputs) {
        c->xdgOutputs = Bind<zxdg_output_manager_v1>(registry, name,
                                                     &zxdg_output_manager_v1_interface, version, 2);
        for (auto& output : c->outputs)  // those announced before the manager
            c->Place(*output);
    }
}

// Only outputs are handled on removal; other removed globals leave their proxies as they are. The
// xdg-output object goes before the wl_output it was made from.
void GlobalRemove(void* data, wl_registry*, std::uint32_t name)
{
    auto& outputs = static_cast<Connection*>(data)->outputs;
    const auto gone = std::find_if(outputs.begin(), outputs.end(),
                                   [&](const auto& o) { return o->name == name; });
    if (gone == outputs.end())
        return;
    if ((*gone)->xdgOutput)
        zxdg_output_v1_destroy((*gone)->xdgOutput);
    wl_output_destroy((*gone)->output);
    outputs.erase(gone);
}

const wl_registry_listener kRegistryListener = {Global, GlobalRemove};

}  // namespace

// The static weak_ptr does not keep the connection alive: once every holder lets go, the next call
// opens a new one.
std::shared_ptr<Connection> Connection::Shared()
{
    static std::weak_ptr<Connection> shared;
    auto connection = shared.lock();
    if (!connection) {
        connection = std::make_shared<Connection>();
        shared = connection;
    }
    return connection;
}

Connection::Connection()
{
    // A failed connect leaves display null, which IsOpen reports and every method here checks
    // first.
    display = wl_display_connect(nullptr);
    if (!display)
        return;
    registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistryListener, this);
    // The globals, then what the bound outputs and the seat tell about themselves.
    if (!Roundtrip() || !Roundtrip()) {
        wl_display_disconnect(display);
        display = nullptr;
    }
}

// Child objects go first, then the managers, the registry and finally the display that all of them
// belong to.
Connection::~Connection()
{
    if (!display)
        return;
    for (auto& output : outputs) {
        if (output->xdgOutput)
            zxdg_output_v1_destroy(output->xdgOutput);
        wl_output_destroy(output->output);
    }
    if (xdgOutputs)
        zxdg_output_manager_v1_destroy(xdgOutputs);
    if (screencopy)
        zwlr_screencopy_manager_v1_destroy(screencopy);
    if (layerShell)
        zwlr_layer_shell_v1_destroy(layerShell);
    if (seat)
        wl_seat_destroy(seat);
    if (shm)
        wl_shm_destroy(shm);
    if (compositor)
        wl_compositor_destroy(compositor);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
}

// A no-op without the manager or when the output already has its xdg object, so calling it again
// from the manager's arrival cannot ask twice.
void Connection::Place(Output& output)
{
    if (!xdgOutputs || output.xdgOutput)
        return;
    output.xdgOutput = zxdg_output_manager_v1_get_xdg_output(xdgOutputs, output.output);
    zxdg_output_v1_add_listener(output.xdgOutput, &kXdgOutputListener, &output);
}

// Corners are computed for all outputs at once and this one is picked by address. An output not in
// the list gets its layout corner with its device size, e.g. position (1920, 0) and mode 3840x2160
// give QRect((1920, 0), 3840x2160).
QRect Connection::DeviceRect(const Output& output) const
{
    std::vector<QRect> logical;
    std::vector<QSize> device;
    for (const auto& o : outputs) {
        logical.push_back(o->Rect());
        device.push_back(o->DeviceSize());
    }
    const std::vector<QPoint> corners = DeviceCorners(logical, device);
    for (std::size_t i = 0; i < outputs.size(); ++i)
        if (outputs[i].get() == &output)
            return QRect(corners[i], device[i]);
    return QRect(output.position, output.DeviceSize());
}

// Empty when there are no outputs. Each DeviceRect call rebuilds every output's corners.
QRect Connection::Bounds() const
{
    QRect bounds;
    for (const auto& output : outputs)
        bounds |= DeviceRect(*output);
    return bounds;
}

// Unnamed outputs are numbered by their place in the list: the third, unnamed, becomes "output-3".
// Every output at (0, 0) is first marked primary, then only the first marked one keeps it. With
// outputs at (1920, 0) and (0, 0), the second is primary; with none at the origin, the first is.
std::vector<MonitorInfo> Connection::Monitors() const
{
    std::vector<MonitorInfo> monitors;
    for (const auto& output : outputs) {
        const std::string name =
            output->label.empty() ? "output-" + std::to_string(monitors.size() + 1) : output->label;
        monitors.push_back({name, DeviceRect(*output), output->Ratio(),
                            output->position == QPoint(0, 0), output->position});
    }
    // One primary: the first at the origin, else the first of all.
    auto primary = std::find_if(monitors.begin(), monitors.end(),
                                [](const MonitorInfo& m) { return m.primary; });
    if (primary == monitors.end())
        primary = monitors.begin();
    for (auto m = monitors.begin(); m != monitors.end(); ++m)
        m->primary = m == primary;
    return monitors;
}

int Connection::Fd() const { return display ? wl_display_get_fd(display) : -1; }

// EAGAIN means the socket's send buffer is full: it waits up to kAnswerMs for room and retries. A
// poll timeout gives up with false.
bool Connection::Flush()
{
    if (!display)
        return false;
    while (wl_display_flush(display) < 0) {
        if (errno != EAGAIN)
            return false;
        pollfd p{wl_display_get_fd(display), POLLOUT, 0};
        if (poll(&p, 1, kAnswerMs) == 0)
            return false;
    }
    return true;
}

// One reader at a time on this connection (the program's main thread):
// the read prepared here is read or cancelled before it returns, so no
// other wait on the connection can be left without its events.
bool Connection::DispatchOnce(int timeoutMs)
{
    if (!display)
        return false;
    // Preparing fails while events are already queued, and those are dispatched without waiting.
    if (wl_display_prepare_read(display) != 0)
        return wl_display_dispatch_pending(display) >= 0;
    // Flushed before waiting so the compositor has the requests whose answers are awaited; on
    // failure the prepared read is cancelled so it is not left pending.
    if (!Flush()) {
        wl_display_cancel_read(display);
        return false;
    }
    pollfd p{wl_display_get_fd(display), POLLIN, 0};
    int ready = 0;
    do
        ready = poll(&p, 1, std::max(timeoutMs, 0));
    while (ready < 0 && errno == EINTR);
    // A timeout cancels the read and still returns true, since the connection is not broken; a
    // poll error returns false.
    if (ready <= 0) {
        wl_display_cancel_read(display);
        return ready == 0;
    }
    // wl_display_read_events ends the prepared read whether or not it succeeds, so no cancel
    // follows it.
    if (wl_display_read_events(display) < 0)
        return false;
    return wl_display_dispatch_pending(display) >= 0;
}

bool Connection::DispatchReadable() { return DispatchOnce(0); }

namespace {
void SyncDone(void* data, wl_callback*, std::uint32_t) { *static_cast<bool*>(data) = true; }
const wl_callback_listener kSyncListener = {SyncDone};
}  // namespace

// `done` lives in this frame, which is why the callback must be destroyed before returning whether
// or not it was answered.
bool Connection::Roundtrip(int timeoutMs)
{
    if (!display)
        return false;
    bool done = false;
    wl_callback* callback = wl_display_sync(display);
    wl_callback_add_listener(callback, &kSyncListener, &done);
    const bool answered = DispatchUntil([&] { return done; }, timeoutMs);
    // An answer after this is dropped with the proxy.
    wl_callback_destroy(callback);
    return answered;
}

std::unique_ptr<ShmBuffer> ShmBuffer::Create(wl_shm* shm, int width, int height, int stride,
                                             std::uint32_t format)
{
    // Needs at least 4 bytes a pixel in each row; the total size is computed in size_t, e.g.
    // stride 256 and height 64 give 16384 bytes.
    if (!shm || width <= 0 || height <= 0 || stride < width * 4)
        return nullptr;
    const auto size = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
    const int fd = memfd_create("huelet-screen", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    if (ftruncate(fd, static_cast<off_t>(size)) != 0) {
        close(fd);
        return nullptr;
    }
    // A shared mapping, so what the compositor writes into the file shows in `data` and the other
    // way round.
    void* data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    std::unique_ptr<ShmBuffer> out(new ShmBuffer);
    out->data = static_cast<unsigned char*>(data);
    out->m_size = size;
    out->width = width;
    out->height = height;
    out->stride = stride;
    out->format = format;
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(size));
    out->buffer = wl_shm_pool_create_buffer(pool, 0, width, height, stride, format);
    // Per the wl_shm protocol the pool's storage stays while buffers made from it exist, so the
    // pool can go right after the buffer is created.
    wl_shm_pool_destroy(pool);
    close(fd);  // the compositor holds its own reference
    return out;
}

// The buffer is destroyed before its memory is unmapped.
ShmBuffer::~ShmBuffer()
{
    if (buffer)
        wl_buffer_destroy(buffer);
    if (data)
        munmap(data, m_size);
}

}  // namespace wayland
