#pragma once
#include "platform/wayland/CompositorScreen.h"

#include <QPointer>

#include <memory>
#include <string>
#include <utility>
#include <vector>

class LookAheadCopy;
class WaylandPointerPick;

namespace wayland {
class Connection;
struct Output;
}  // namespace wayland

// The live screen on a wlroots compositor: every read is a screen copy
// (zwlr_screencopy_manager_v1) of the outputs it touches, in device pixels
// (an output keeps its corner from the layout and all its pixels from
// there, as Qt maps it). Without the protocol it is a screen of size 0 and Problem()
// says why. The inverting outline has no root window to draw on here: while
// an overlay made by MakePointerPick shows, it carries the outline (the
// screen under it, inverted); otherwise InvertOutline does nothing.
class WaylandScreen : public CompositorScreen {
public:
    WaylandScreen();
    ~WaylandScreen() override;
    WaylandScreen(const WaylandScreen&) = delete;
    WaylandScreen& operator=(const WaylandScreen&) = delete;

    std::string Problem() const override { return m_problem; }
    std::unique_ptr<DesktopPointerPick> MakePointerPick() override;
    // Full screen: the compositor puts it over everything at the output's
    // origin; with several outputs sway spreads it over all of them, other
    // compositors leave it on one.
    void PlaceOverDesktop(QWidget& window, const QRect& logical) override;

    QSize Size() override;
    // The outputs by the names the compositor gives them; the one at the
    // layout's origin is the primary (Wayland has none).
    std::vector<MonitorInfo> Monitors() override;
    Color Pixel(int x, int y) override;
    QImage Grab(const QRect& rect) override;
    void InvertOutline(const QRect& rect, int width) override;
    void Flush() override;

protected:
    ScreenLayout DeviceLayout() override;

private:
    struct Copy;
    QImage CopyOutput(const wayland::Output& output, const std::optional<QRect>& box);
    // A read; small ones (the magnifier's, a pick's) may be served from the
    // copy made ahead of them, and keep such copies coming.
    QImage GrabCopy(const QRect& rect, bool mayLookAhead);
    void FollowPointer(const QRect& rect);
    std::shared_ptr<wayland::Connection> m_shared;
    wayland::Connection& m_connection;
    std::string m_problem;
    std::unique_ptr<Copy> m_copy;  // the last buffer, kept for the next read of the same size
    std::unique_ptr<LookAheadCopy> m_lookAhead;     // made on the first small read
    QPointer<WaylandPointerPick> m_pick;            // the overlay made last
    std::vector<std::pair<QRect, int>> m_outlines;  // rectangle, pen width
};
