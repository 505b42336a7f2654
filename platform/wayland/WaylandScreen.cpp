#include "platform/wayland/WaylandScreen.h"

#include "platform/wayland/WaylandDisplay.h"
#include "platform/wayland/WaylandPointerPick.h"

#include <wayland-client.h>

#include "wlr-screencopy-unstable-v1-client-protocol.h"


namespace {

// What the compositor tells about one frame.
struct FrameState {
    std::uint32_t format = 0;
    int width = 0, height = 0, stride = 0;
    bool shmOffered = false, buffersListed = false, ready = false, failed = false;
    std::uint32_t flags = 0;
};

void FrameBuffer(void* data, zwlr_screencopy_frame_v1*, std::uint32_t format, std::uint32_t width,
                 std::uint32_t height, std::uint32_t stride)
{
    auto* s = static_cast<FrameState*>(data);
    s->format = format;
    s->width = static_cast<int>(width);
    s->height = static_cast<int>(height);
    s->stride = static_cast<int>(stride);
    s->shmOffered = true;
}

void FrameFlags(void* data, zwlr_screencopy_frame_v1*, std::uint32_t flags)
{
    static_cast<FrameState*>(data)->flags = flags;
}

void FrameReady(void* data, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t)
{
    static_cast<FrameState*>(data)->ready = true;
}

void FrameFailed(void* data, zwlr_screencopy_frame_v1*) { static_cast<FrameState*>(data)->failed = true; }

void FrameDamage(void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) {}

void FrameDmabuf(void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t) {}

void FrameBufferDone(void* data, zwlr_screencopy_frame_v1*) { static_cast<FrameState*>(data)->buffersListed = true; }

const zwlr_screencopy_frame_v1_listener kFrameListener = {FrameBuffer, FrameFlags,  FrameReady,     FrameFailed,
                                                          FrameDamage, FrameDmabuf, FrameBufferDone};

// The 32-bit formats a compositor offers for shared memory: (A|X)RGB keep
// Qt's RGB32 layout in memory, (A|X)BGR swap red and blue.
bool KnownFormat(std::uint32_t format, bool& swapRedBlue)
{
    swapRedBlue = format == WL_SHM_FORMAT_XBGR8888 || format == WL_SHM_FORMAT_ABGR8888;
    return swapRedBlue || format == WL_SHM_FORMAT_XRGB8888 || format == WL_SHM_FORMAT_ARGB8888;
}

}  // namespace

struct WaylandScreen::Copy {
    std::unique_ptr<wayland::ShmBuffer> buffer;
};

WaylandScreen::WaylandScreen() : m_shared(wayland::Connection::Shared()), m_connection(*m_shared), m_copy(std::make_unique<Copy>())
{
    if (!m_connection.IsOpen())
        m_problem = "the Wayland compositor cannot be reached";
    else if (!m_connection.CanCopyScreen())
        m_problem = "this Wayland desktop offers no screen copy to programs (wlroots' screencopy protocol); "
                    "picking and capturing work on sway, Hyprland, river, Wayfire and labwc";
}

WaylandScreen::~WaylandScreen() = default;

QSize WaylandScreen::Size()
{
    if (!m_problem.empty())
        return {0, 0};
    const QRect bounds = m_connection.Bounds();
    return bounds.isEmpty() ? QSize(0, 0) : QSize(bounds.right() + 1, bounds.bottom() + 1);
}

Color WaylandScreen::Pixel(int x, int y)
{
    const QRgb rgb = Grab(QRect(x, y, 1, 1)).pixel(0, 0);
    return MakeColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

QImage WaylandScreen::Grab(const QRect& rect)
{
    QImage out(rect.size(), QImage::Format_RGB32);
    if (out.isNull())
        return out;
    out.fill(0xFF000000u);
    if (!m_problem.empty())
        return out;
    for (const auto& output : m_connection.outputs) {
        const QRect part = rect & output->Rect();
        if (part.isEmpty())
            continue;
        const QRect local = part.translated(-output->position);
        FrameState state;
        zwlr_screencopy_frame_v1* frame = zwlr_screencopy_manager_v1_capture_output_region(
            m_connection.screencopy, 0, output->output, local.x(), local.y(), local.width(), local.height());
        zwlr_screencopy_frame_v1_add_listener(frame, &kFrameListener, &state);
        const bool listed = m_connection.DispatchUntil([&] {
            return state.failed || (m_connection.screencopyVersion >= 3 ? state.buffersListed : state.shmOffered);
        });
        bool swap = false;
        if (!listed || state.failed || !state.shmOffered || !KnownFormat(state.format, swap)) {
            zwlr_screencopy_frame_v1_destroy(frame);
            continue;
        }
        auto& buffer = m_copy->buffer;
        if (!buffer || !buffer->Fits(state.width, state.height, state.stride, state.format))
            buffer = wayland::ShmBuffer::Create(m_connection.shm, state.width, state.height, state.stride,
                                                state.format);
        if (!buffer) {
            zwlr_screencopy_frame_v1_destroy(frame);
            continue;
        }
        zwlr_screencopy_frame_v1_copy(frame, buffer->buffer);
        const bool done = m_connection.DispatchUntil([&] { return state.ready || state.failed; });
        zwlr_screencopy_frame_v1_destroy(frame);
        if (!done || !state.ready)
            continue;
        QImage piece(buffer->data, buffer->width, buffer->height, buffer->stride, QImage::Format_RGB32);
        if (state.flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT)
            piece = piece.mirrored(false, true);
        if (swap)
            piece = piece.rgbSwapped();
        // An output at scale 2 copies twice the pixels of its layout area.
        if (piece.size() != part.size())
            piece = piece.scaled(part.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const QPoint at = part.topLeft() - rect.topLeft();
        for (int row = 0; row < piece.height(); ++row) {
            const auto* from = reinterpret_cast<const QRgb*>(piece.constScanLine(row));
            auto* to = reinterpret_cast<QRgb*>(out.scanLine(at.y() + row)) + at.x();
            for (int column = 0; column < piece.width(); ++column)
                to[column] = from[column] | 0xFF000000u;  // X formats leave the top byte undefined
        }
    }
    return out;
}

void WaylandScreen::InvertOutline(const QRect&, int) {}

void WaylandScreen::Flush() { m_connection.Flush(); }

std::unique_ptr<DesktopPointerPick> WaylandScreen::MakePointerPick() { return std::make_unique<WaylandPointerPick>(); }
