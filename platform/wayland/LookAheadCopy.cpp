/*
 * Keeps a recent screencopy of the area around the last read, so repeated reads near the pointer
 * can be served from memory. Follow sets the output, scale and box in layout pixels and starts a
 * capture when none is in flight (m_frame is null). The screencopy events then drive OnBuffer,
 * OnBuffersListed, the copy and OnReady, which stores the picture and asks again while reads keep
 * coming within kKeepMs. Serve returns part of the picture only when it covers the rect, is at
 * most kFreshMs old and no rect given to Invalidate since its capture was asked overlaps.
 */
#include "platform/wayland/LookAheadCopy.h"

#include "platform/wayland/WaylandDisplay.h"

#include <wayland-client.h>

#include <algorithm>

#include "wlr-screencopy-unstable-v1-client-protocol.h"

namespace {

// Room round the last read for the pointer's next moves (a fast sweep
// covers 50 pixels from one move to the next), in layout pixels.
constexpr int kMargin = 128;
// A copy serves reads for about one 60 Hz frame and a little more.
constexpr qint64 kFreshMs = 25;
// Copies keep coming this long after the last read.
constexpr qint64 kKeepMs = 300;

// The listener's data pointer is the LookAheadCopy that Request registered.
LookAheadCopy* Self(void* data) { return static_cast<LookAheadCopy*>(data); }

void Buffer(void* data, zwlr_screencopy_frame_v1*, std::uint32_t format, std::uint32_t width,
            std::uint32_t height, std::uint32_t stride)
{
    Self(data)->OnBuffer(format, int(width), int(height), int(stride));
}
void Flags(void* data, zwlr_screencopy_frame_v1*, std::uint32_t flags)
{
    Self(data)->OnFlags(flags);
}
void Ready(void* data, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t)
{
    Self(data)->OnReady();
}
void Failed(void* data, zwlr_screencopy_frame_v1*) { Self(data)->OnFailed(); }
// Damage and dmabuf events are ignored; only shared-memory copies are used.
void Damage(void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t,
            std::uint32_t)
{}
void Dmabuf(void*, zwlr_screencopy_frame_v1*, std::uint32_t, std::uint32_t, std::uint32_t) {}
void BufferDone(void* data, zwlr_screencopy_frame_v1*) { Self(data)->OnBuffersListed(); }

// The order follows the fields of the protocol's listener struct.
const zwlr_screencopy_frame_v1_listener kListener = {Buffer, Flags,  Ready,     Failed,
                                                     Damage, Dmabuf, BufferDone};

// The XBGR and ABGR layouts have red and blue the other way round from Format_RGB32, so OnReady
// swaps them.
bool SwapsRedAndBlue(std::uint32_t format)
{
    return format == WL_SHM_FORMAT_XBGR8888 || format == WL_SHM_FORMAT_ABGR8888;
}
// Only these four 32-bit shared-memory formats are copied; any other offer ends the capture.
bool Readable(std::uint32_t format)
{
    return SwapsRedAndBlue(format) || format == WL_SHM_FORMAT_XRGB8888 ||
           format == WL_SHM_FORMAT_ARGB8888;
}

}  // namespace

LookAheadCopy::LookAheadCopy(wayland::Connection& connection) : m_connection(connection) {}

LookAheadCopy::~LookAheadCopy() { Drop(); }

// Ends the capture in flight and resets its flags, but keeps m_picture, which Serve may still use.
void LookAheadCopy::Drop()
{
    if (m_frame)
        zwlr_screencopy_frame_v1_destroy(m_frame);
    m_frame = nullptr;
    m_offered = m_copying = false;
}

QImage LookAheadCopy::Serve(const QRect& rect)
{
    m_connection.DispatchReadable();  // a copy may have finished meanwhile
    // No picture, a rect not wholly inside it, a picture older than 25 ms or a change since its
    // capture all give a null image, and the caller reads the screen another way.
    if (m_picture.isNull() || !m_pictureRect.contains(rect) || m_pictureAge.elapsed() > kFreshMs ||
        std::any_of(m_stale.begin(), m_stale.end(),
                    [&](const QRect& s) { return s.intersects(rect); }))
        return {};
    // m_pictureRect is in device pixels; a picture at (1000,200) serves rect (1050,230,10,10) from
    // its pixels at (50,30).
    QImage out = m_picture.copy(rect.translated(-m_pictureRect.topLeft()));
    for (int y = 0; y < out.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] |= 0xFF000000u;  // X formats leave the top byte undefined
    }
    return out;
}

// The rect arrives in device pixels; it is made local to the output's corner and divided by the
// scale. With scale 2 and rect (400,300,20,20), the layout box (200,150)-(209,159) grows by 128
// each way to (72,22)-(337,287) and is then clipped to the output.
void LookAheadCopy::Follow(const wayland::Output& output, QPoint corner, int scale,
                           const QRect& rect)
{
    const QRect layout(QPoint(0, 0), output.Rect().size());
    const QRect local = rect.translated(-corner);
    const QRect box = QRect(QPoint(local.left() / scale, local.top() / scale),
                            QPoint(local.right() / scale, local.bottom() / scale))
                          .adjusted(-kMargin, -kMargin, kMargin, kMargin) &
                      layout;
    if (box.isEmpty())
        return;
    // A picture taken on another output, scale or corner no longer sits where m_pictureRect says,
    // so it is discarded together with any capture in flight.
    if (m_output != &output || m_scale != scale || m_corner != corner) {
        Drop();
        m_picture = QImage();
    }
    m_output = &output;
    m_corner = corner;
    m_scale = scale;
    m_box = box;
    // OnReady checks this clock to decide whether to capture again.
    m_sinceRead.restart();
    // At most one capture is in flight; a box changed meanwhile is used by the next Request.
    if (!m_frame)
        Request();
}

void LookAheadCopy::Invalidate(const QRect& rect)
{
    // Many changes without a copy in between: the copy is dropped instead.
    if (m_stale.size() >= 64) {
        m_picture = QImage();
        m_stale.clear();
    }
    m_stale.push_back(rect);
    // m_staleAsked collects the changes since the current capture was asked; OnReady makes them
    // the stale list of the picture it stores.
    m_staleAsked.push_back(rect);
}

void LookAheadCopy::Request()
{
    // The box is remembered, since Follow may change m_box before this capture ends and OnReady
    // must place the picture by the box actually copied.
    m_askedBox = m_box;
    m_staleAsked.clear();
    m_offered = m_copying = false;
    m_flags = 0;
    // The 0 asks for a copy without the pointer drawn in.
    m_frame = zwlr_screencopy_manager_v1_capture_output_region(
        m_connection.screencopy, 0, m_output->output, m_box.x(), m_box.y(), m_box.width(),
        m_box.height());
    zwlr_screencopy_frame_v1_add_listener(m_frame, &kListener, this);
    m_connection.Flush();
}

// A compositor may offer several buffers; the first readable offer is kept, and a later offer
// replaces an earlier unreadable one.
void LookAheadCopy::OnBuffer(std::uint32_t format, int width, int height, int stride)
{
    if (m_offered && Readable(m_format))
        return;  // the first readable offer is taken
    m_format = format;
    m_width = width;
    m_height = height;
    m_stride = stride;
    m_offered = true;
    // Before version 3 there is no buffer_done event, so the offer is acted on at once.
    if (m_connection.screencopyVersion < 3)
        OnBuffersListed();
}

void LookAheadCopy::OnBuffersListed()
{
    // Acts once per capture, and not after Drop has ended it.
    if (m_copying || !m_frame)
        return;
    if (!m_offered || !Readable(m_format)) {
        Drop();
        return;
    }
    // The shared-memory buffer is reused across captures while its size, stride and format still
    // fit.
    if (!m_buffer || !m_buffer->Fits(m_width, m_height, m_stride, m_format))
        m_buffer =
            wayland::ShmBuffer::Create(m_connection.shm, m_width, m_height, m_stride, m_format);
    if (!m_buffer) {
        Drop();
        return;
    }
    m_copying = true;
    zwlr_screencopy_frame_v1_copy(m_frame, m_buffer->buffer);
    m_connection.Flush();
}

void LookAheadCopy::OnReady()
{
    // The image wraps the shared memory without copying; copy() or mirrored() makes it independent
    // before the buffer is reused, and the Y_INVERT flag flips the rows.
    QImage picture(m_buffer->data, m_buffer->width, m_buffer->height, m_buffer->stride,
                   QImage::Format_RGB32);
    picture = (m_flags & ZWLR_SCREENCOPY_FRAME_V1_FLAGS_Y_INVERT) ? picture.mirrored(false, true)
                                                                  : picture.copy();
    if (SwapsRedAndBlue(m_format))
        picture = std::move(picture).rgbSwapped();
    Drop();
    // A frame whose size is not the asked box times the scale is discarded; a 266x266 box at scale
    // 2 must give 532x532.
    if (picture.size() == m_askedBox.size() * m_scale) {
        m_picture = std::move(picture);
        // The picture's place in device pixels is the output's corner plus the box's corner times
        // the scale.
        m_pictureRect = QRect(m_corner + m_askedBox.topLeft() * m_scale, m_picture.size());
        m_stale = m_staleAsked;
        m_pictureAge.restart();
    }
    // On while reads keep coming, and while the output is there.
    const auto& outputs = m_connection.outputs;
    // Compared by pointer only, so m_output is never dereferenced when its output has gone from
    // the connection's list.
    const bool present = std::any_of(outputs.begin(), outputs.end(),
                                     [this](const auto& o) { return o.get() == m_output; });
    if (present && m_sinceRead.isValid() && m_sinceRead.elapsed() < kKeepMs)
        Request();
}

// After a failure no capture is asked for again until the next Follow.
void LookAheadCopy::OnFailed() { Drop(); }
