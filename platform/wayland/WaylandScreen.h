#pragma once
#include "platform/ScreenAccess.h"

#include <memory>
#include <string>

namespace wayland {
class Connection;
}

// The live screen on a wlroots compositor: every read is a screen copy
// (zwlr_screencopy_manager_v1) of the outputs it touches, in layout
// coordinates. Without the protocol it is a screen of size 0 and Problem()
// says why. The inverting outline has no root window to draw on here: it is
// drawn by the overlay, so InvertOutline does nothing.
class WaylandScreen : public ScreenAccess {
public:
    WaylandScreen();
    ~WaylandScreen() override;
    WaylandScreen(const WaylandScreen&) = delete;
    WaylandScreen& operator=(const WaylandScreen&) = delete;

    std::string Problem() const override { return m_problem; }
    std::unique_ptr<DesktopPointerPick> MakePointerPick() override;

    QSize Size() override;
    Color Pixel(int x, int y) override;
    QImage Grab(const QRect& rect) override;
    void InvertOutline(const QRect& rect, int width) override;
    void Flush() override;

private:
    struct Copy;
    std::shared_ptr<wayland::Connection> m_shared;
    wayland::Connection& m_connection;
    std::string m_problem;
    std::unique_ptr<Copy> m_copy;  // the last buffer, kept for the next read of the same size
};
