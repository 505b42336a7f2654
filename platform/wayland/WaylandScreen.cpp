/*
 * Reads the desktop through the compositor's screencopy protocol and carries the inverting outline
 * on the pick overlay. Every read goes through GrabCopy, which first offers small reads to the
 * look-ahead copy. Otherwise it copies each output the rectangle touches with CopyOutput and
 * pastes those pixels into an opaque black image in device coordinates. CopyOutput drives one
 * frame's event round-trip, with the listeners below filling a FrameState on its stack, and keeps
 * one shared-memory buffer between reads. InvertOutline keeps the list of outlines and, while the
 * overlay is active, rebuilds them as inverted strips of the screen. The overlay's redraw callback
 * invalidates the look-ahead copy so it never serves pixels from before a change.
 */
#include "platform/wayland/WaylandScreen.h"

#include "platform/wayland/FullScreenPlacement.h"
#include "platform/wayland/LookAheadCopy.h"
#include "platform/wayland/WaylandDisplay.h"
#include "platform/wayland/WaylandPointerPick.h"

#include <wayland-client.h>

#include "wlr-screencopy-unstable-v1-client-protocol.h"

#include <algorithm>
#include <cmath>

namespace {

// What the compositor tells about one frame.
struct FrameState {
    // The offered shared-memory buffer's layout, filled by FrameBuffer; the bools below are the
    // progress marks that CopyOutput's dispatch loops wait on.
    std::uint32_t format = 0;
    int width = 0, height = 0, stride = 0;
    bool shmOffered = false, buffersListed = false, ready = false, failed = false;
    std::uint32_t flags = 0;
};

// A later offer overwrites an earlier one, so the last offered buffer is the one copied into.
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

void FrameFailed(void* data, zwlr_screencopy_frame_v1*)
{
    static_cast<FrameState*>(data)->failed = true;
}

void FrameDamage(void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t,
                 std::uint32_t)
{}

// Damage and dmabuf events are ignored: only shared-memory copies are made.
void FrameDmabuf(void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t) {}

void FrameBufferDone(void* data, zwlr_screencopy_frame_v1*)
{
    static_cast<FrameState*>(data)->buffersListed = true;
}

// Positional initialiser: the functions must stand in the order of the protocol's events.
const zwlr_screencopy_frame_v1_listener kFrameListener = {
    FrameBuffer, FrameFlags, FrameReady, FrameFailed, FrameDamage, FrameDmabuf, FrameBufferDone};

// The 32-bit formats a compositor offers for shared memory: (A|X)RGB keep
// Qt's RGB32 layout in memory, (A|X)BGR swap red and blue.
bool KnownFormat(std::uint32_t format, bool& swapRedBlue)
{
    // Example: XBGR8888 sets swap and is accepted; a format outside these four returns false with
    // swap left false.
    swapRedBlue = format == WL_SHM_FORMAT_XBGR8888 || format == WL_SHM_FORMAT_ABGR8888;
    return swapRedBlue || format == WL_SHM_FORMAT_XRGB8888 || format == WL_SHM_FORMAT_ARGB8888;
}

}  // namespace

struct WaylandScreen::Copy {
    std::unique_ptr<wayland::ShmBuffer> buffer;
};

WaylandScreen::WaylandScreen()
    : m_shared(wayland::Connection::Shared()),
      m_connection(*m_shared),
      m_copy(std::make_unique<Copy>())
{
    // A set m_problem makes Size, Monitors and GrabCopy answer as an empty or black screen.
    if (!m_connection.IsOpen())
        m_problem = "the Wayland compositor cannot be reached";
    else if (!m_connection.CanCopyScreen())
        m_problem =
            "this Wayland desktop offers no screen copy to programs (wlroots' screencopy "
            "protocol); "
            "picking and capturing work on sway, Hyprland, river, Wayfire and labwc";
}

WaylandScreen::~WaylandScreen() = default;

QSize WaylandScreen::Size()
{
    if (!m_problem.empty())
        return {0, 0};
    const QRect bounds = m_connection.Bounds();
    // The size reaches from the origin to the far corner of the bounds, e.g. bounds
    // (1920,0,1280,1024) give 3200x1024.
    return bounds.isEmpty() ? QSize(0, 0) : QSize(bounds.right() + 1, bounds.bottom() + 1);
}

std::vector<MonitorInfo> WaylandScreen::Monitors()
{
    std::vector<MonitorInfo> monitors =
        m_problem.empty() ? m_connection.Monitors() : std::vector<MonitorInfo>();
    // With a problem or no outputs known, the base class's list is used instead.
    if (monitors.empty())
        return ScreenAccess::Monitors();
    // Reads here are in device pixels, so each monitor is reported at scale 1.0.
    for (MonitorInfo& m : monitors)
        m.scale = 1.0;
    return monitors;
}

Color WaylandScreen::Pixel(int x, int y)
{
    // Goes through Grab, so a 1x1 read may be served from the look-ahead copy.
    const QRgb rgb = Grab(QRect(x, y, 1, 1)).pixel(0, 0);
    return MakeColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

// One screen copy of `output`: of the layout area `box` (output-local), or
// of the whole output without one. Device pixels, as the compositor renders
// them; null when the copy failed.
QImage WaylandScreen::CopyOutput(const wayland::Output& output, const std::optional<QRect>& box)
{
    FrameState state;
    zwlr_screencopy_frame_v1* frame =
        box ? zwlr_screencopy_manager_v1_capture_output_region(m_connection.screencopy, 0,
                                                               output.output, box->x(), box->y(),
                                                               box->width(), box->height())
            : zwlr_screencopy_manager_v1_capture_output(m_connection.screencopy, 0, output.output);
    zwlr_screencopy_frame_v1_add_listener(frame, &kFrameListener, &state);
    // From version 3 the compositor closes its list of buffer types with buffer_done, so waiting
    // for it sees every offer; older versions are done at the first shm offer.
    const bool listed = m_connection.DispatchUntil([&] {
        return state.failed ||
               (m_connection.screencopyVersion >= 3 ? state.buffersListed : state.shmOffered);
    });
    bool swap = false;
    // Each early return destroys the frame first, so no frame outlives the stack-held state its
    // listener writes to.
    if (!listed || state.failed || !state.shmOffered || !KnownFormat(state.format, swap)) {
        zwlr_screencopy_frame_v1_destroy(frame);
        return {};
    }
    auto& buffer = m_copy->buffer;
    // The last read's buffer is reused when it fits the offered size, stride and format; otherwise
    // a new one replaces it.
    if (!buffer || !buffer->Fits(state.width, state.height, state.stride, state.format))
        buffer = wayland::ShmBuffer::Create(m_connection.shm, state.width, state.height,
                                            state.stride, state.format);
    if (!buffer) {
        zwlr_screencopy_frame_v1_destroy(frame);
        return {};
    }
    zwlr_screencopy_frame_v1_copy(frame, buffer->buffer);
    // The copy is asynchronous: the buffer holds the pixels only once ready arrives.
    const bool done = m_connection.DispatchUntil([&] { return state.ready || state.failed; });
    zwlr_screencopy_frame_v1_destroy(frame);
    if (!done || !state.ready)
        return {};
    // Wraps the buffer memory without copying; RGB32 matches the XRGB/ARGB layout, and BGR formats
    // are swapped below.
    QImage piece(buffer->data, buffer->width, buffer->height, buffer->stride, QImage::Format_RGB32);
    if (state.flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT)
        piece = piece.mirrored(false, true);
    if (swap)
        piece = piece.rgbSwapped();
    // mirrored and rgbSwapped return new images; when neither ran, the image still points into the
    // shared buffer that the next CopyOutput overwrites, so it is detached.
    if (piece.constBits() == buffer->data)
        piece = piece.copy();  // the buffer is used again by the next read
    return piece;
}

QImage WaylandScreen::Grab(const QRect& rect) { return GrabCopy(rect, true); }

void WaylandScreen::FollowPointer(const QRect& rect)
{
    for (const auto& output : m_connection.outputs) {
        const QRect device = m_connection.DeviceRect(*output);
        const double ratio = output->Ratio();
        const int whole = static_cast<int>(std::lround(ratio));
        // Follows on the first output that holds the whole rectangle at a whole-number ratio
        // (within 1e-9); across outputs or at a fractional ratio nothing is followed.
        if (device.contains(rect) && whole >= 1 && std::abs(ratio - whole) < 1e-9) {
            m_lookAhead->Follow(*output, device.topLeft(), whole, rect);
            return;
        }
    }
}

QImage WaylandScreen::GrabCopy(const QRect& rect, bool mayLookAhead)
{
    // A null image (empty or unallocatable size) is returned as is; otherwise pixels on no output,
    // or every pixel when there is a problem, read as opaque black.
    QImage out(rect.size(), QImage::Format_RGB32);
    if (out.isNull())
        return out;
    out.fill(0xFF000000u);
    if (!m_problem.empty())
        return out;
    // Small reads follow the pointer (the magnifier, a pick): served from
    // the copy made ahead when it holds them.
    const bool following = mayLookAhead && rect.width() <= LookAheadCopy::kMaxSide &&
                           rect.height() <= LookAheadCopy::kMaxSide;
    if (following) {
        if (!m_lookAhead)
            m_lookAhead = std::make_unique<LookAheadCopy>(m_connection);
        QImage served = m_lookAhead->Serve(rect);
        if (!served.isNull()) {
            // Serving also keeps the look-ahead copy tracking this place.
            FollowPointer(rect);
            return served;
        }
    }
    for (const auto& output : m_connection.outputs) {
        const QRect device = m_connection.DeviceRect(*output);
        const QRect part = rect & device;
        if (part.isEmpty())
            continue;
        const QRect local = part.translated(-device.topLeft());
        // A region is asked for in layout pixels and comes in device pixels:
        // at a whole scale the layout pixels round `local` are copied and cut
        // to it; at a fractional scale the layout pixels do not fall on
        // device pixels, so the whole output is copied.
        const double ratio = output->Ratio();
        const int whole = static_cast<int>(std::lround(ratio));
        QImage piece;
        QPoint from = local.topLeft();
        // Example at ratio 2: local (5,3,6,5) gives box (2,1)-(5,3), a 4x3 layout area copied as
        // 8x6 device pixels; from becomes (5,3)-(4,2) = (1,1), where local starts inside the
        // piece.
        if (whole >= 1 && std::abs(ratio - whole) < 1e-9) {
            const QRect box(QPoint(local.left() / whole, local.top() / whole),
                            QPoint(local.right() / whole, local.bottom() / whole));
            piece = CopyOutput(*output, box);
            from -= box.topLeft() * whole;
            // A piece of any other size cannot be indexed with from, so that output is skipped and
            // its part stays black.
            if (piece.size() != box.size() * whole)
                piece = {};
        } else {
            piece = CopyOutput(*output, std::nullopt);
            if (piece.size() != device.size())
                piece = {};
        }
        if (piece.isNull())
            continue;
        // at is where this output's part lands in out, while from is where it starts in piece.
        const QPoint at = part.topLeft() - rect.topLeft();
        for (int row = 0; row < part.height(); ++row) {
            const auto* source =
                reinterpret_cast<const QRgb*>(piece.constScanLine(from.y() + row)) + from.x();
            auto* to = reinterpret_cast<QRgb*>(out.scanLine(at.y() + row)) + at.x();
            for (int column = 0; column < part.width(); ++column)
                to[column] =
                    source[column] | 0xFF000000u;  // X formats leave the top byte undefined
        }
    }
    // After a full read the look-ahead is started or moved here, so the next small reads of this
    // place can be served.
    if (following)
        FollowPointer(rect);
    return out;
}

void WaylandScreen::InvertOutline(const QRect& rect, int width)
{
    // Drawing twice takes it away, as on the root window.
    const auto same = std::find(m_outlines.begin(), m_outlines.end(), std::make_pair(rect, width));
    // Toggling: an identical rectangle and width already listed is removed; empty rectangles and
    // widths below 1 are never added.
    if (same != m_outlines.end())
        m_outlines.erase(same);
    else if (!rect.isEmpty() && width > 0)
        m_outlines.emplace_back(rect, width);
    // Without an active overlay only the list changes and nothing is drawn.
    if (!m_pick || !m_pick->IsActive())
        return;
    // The pieces go first, so that the strips read are the screen's own.
    m_pick->ShowPieces({});
    std::vector<WaylandPointerPick::Piece> pieces;
    for (const auto& [r, w] : m_outlines) {
        // The strip is capped by the rectangle's sides, e.g. a 10x4 rectangle with width 6 gives
        // side 4, so the strips fill it without reaching past it.
        const int side = std::min({w, r.width(), r.height()});
        // Top, bottom, left and right strips; the corners are covered twice, each with the same
        // inverted pixels.
        for (const QRect strip : {QRect(r.left(), r.top(), r.width(), side),
                                  QRect(r.left(), r.bottom() - side + 1, r.width(), side),
                                  QRect(r.left(), r.top(), side, r.height()),
                                  QRect(r.right() - side + 1, r.top(), side, r.height())}) {
            QImage picture = GrabCopy(strip, false);  // never a copy made before the pieces went
            // The inverted copy of what lies under each strip is the outline itself.
            picture.invertPixels();
            pieces.push_back({strip.topLeft(), std::move(picture)});
        }
    }
    m_pick->ShowPieces(std::move(pieces));
}

void WaylandScreen::Flush() { m_connection.Flush(); }

std::unique_ptr<DesktopPointerPick> WaylandScreen::MakePointerPick()
{
    auto pick = std::make_unique<WaylandPointerPick>();
    // What the overlay shows is in the screen copies from then on.
    pick->SetRedrawn([this](const QRect& rect) {
        if (m_lookAhead)
            m_lookAhead->Invalidate(rect);
    });
    // QPointer turns null when the overlay is destroyed, which InvertOutline tests before using
    // it.
    m_pick = pick.get();
    return pick;
}

ScreenLayout WaylandScreen::DeviceLayout()
{
    return ScreenLayout(m_connection.Monitors(), m_connection.Bounds());
}

void WaylandScreen::PlaceOverDesktop(QWidget& window, const QRect& logical)
{
    PlaceFullScreen(window, logical, m_connection.outputs.size() > 1);
}
