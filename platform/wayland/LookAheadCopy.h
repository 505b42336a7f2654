#pragma once
// Screen copies made ahead of the reads that follow the pointer. A screen
// copy is answered with the compositor's next frame, up to 1/60 s after it
// is asked for, so a read that waited for its own copy at each pointer move
// came that much late. While such reads keep coming, a copy of the area
// round the last one (with room for the next move) is always under way, and
// a read that falls inside the newest finished copy, made within the last
// frame or so, is answered from it at once.
#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <memory>
#include <vector>

struct zwlr_screencopy_frame_v1;

namespace wayland {
class Connection;
class ShmBuffer;
struct Output;
}  // namespace wayland

class LookAheadCopy {
public:
    explicit LookAheadCopy(wayland::Connection& connection);
    ~LookAheadCopy();
    LookAheadCopy(const LookAheadCopy&) = delete;
    LookAheadCopy& operator=(const LookAheadCopy&) = delete;

    // `rect` (device pixels of the desktop) from the newest finished copy,
    // when that holds all of it and is fresh; a null image otherwise.
    QImage Serve(const QRect& rect);
    // Keeps copies of the area round `rect` coming, on `output` whose device
    // pixels start at `corner`, `scale` of them a layout pixel.
    void Follow(const wayland::Output& output, QPoint corner, int scale, const QRect& rect);

    // The program changed what shows at `rect` (device pixels of the
    // desktop): copies finished or asked for before then are not served there.
    void Invalidate(const QRect& rect);

    // The frame's events (from the protocol's listener).
    void OnBuffer(std::uint32_t format, int width, int height, int stride);
    void OnFlags(std::uint32_t flags) { m_flags = flags; }
    void OnBuffersListed();
    void OnReady();
    void OnFailed();

    // A read counts as following the pointer up to this size.
    static constexpr int kMaxSide = 64;

private:
    void Request();
    void Drop();

    wayland::Connection& m_connection;
    const wayland::Output* m_output = nullptr;
    QPoint m_corner;
    int m_scale = 1;
    QRect m_box;       // layout pixels of the output, round the last read
    QRect m_askedBox;  // those of the copy under way
    zwlr_screencopy_frame_v1* m_frame = nullptr;
    std::unique_ptr<wayland::ShmBuffer> m_buffer;
    std::uint32_t m_format = 0, m_flags = 0;
    int m_width = 0, m_height = 0, m_stride = 0;
    bool m_offered = false, m_copying = false;
    std::vector<QRect> m_stale;       // what changed since the newest finished copy was asked for
    std::vector<QRect> m_staleAsked;  // what changed since the copy under way was asked for
    QImage m_picture;                 // the newest finished copy
    QRect m_pictureRect;              // where it lies, device pixels of the desktop
    QElapsedTimer m_pictureAge, m_sinceRead;
};
