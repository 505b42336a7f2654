#pragma once
#include "platform/DesktopWindowMap.h"

#include <QDialog>
#include <QImage>

#include <optional>

class AreaHandle;
class GuideLine;

// The region capture: a borderless topmost window over the whole desktop
// showing the screen frozen as it was when the window opened. Two corner
// handles frame the region; a double-click inside it or "Region Capture"
// takes it, "Cancel Capture Area" gives up. Enter, Esc and the window
// manager's close leave the window open. The frozen picture, the handles'
// centres and the region are in device pixels of the desktop; at a scale
// above 1 the window shows the picture pixel for pixel all the same.
class CaptureAreaDialog : public QDialog {
    Q_OBJECT
public:
    // The commands of the area's context menu.
    enum : int {
        ID_REGION_CAPTURE = 32780,
        ID_CONTINUE_CAPTURE = 32781,
        ID_CANCEL_CAPTURE = 32782
    };

    explicit CaptureAreaDialog(QWidget* parent = nullptr);
    ~CaptureAreaDialog() override;

    // Where the captured region goes; null means nothing is captured.
    void SetDestination(QImage* destination) { m_destination = destination; }

    // Copies the region out of the frozen picture into the destination. A
    // region without width or height captures nothing (the destination is
    // left null).
    void CaptureRegion();
    QRect Region() const;
    // One of the menu's commands, as if chosen.
    void OnCommand(int id);

    const QImage& Snapshot() const { return m_snapshot; }
    AreaHandle* LeftTop() const { return m_lt; }
    AreaHandle* RightBottom() const { return m_rb; }
    GuideLine* Line(int index) const { return m_lines[index]; }
    // Device pixels per logical pixel of this window (of its primary
    // monitor's part on Wayland).
    double Scale() const { return m_scale; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override {}

private:
    QPoint DeviceUnder(QPointF local) const;

    QImage m_snapshot;
    double m_scale = 1.0;
    DesktopWindowMap m_map;
    // Where the window is in layout pixels (Wayland): the layout, and where
    // the window starts when it spans all of it.
    std::optional<ScreenLayout> m_layout;
    QPoint m_layoutOrigin;
    int m_layoutWidth = 0;
    QPoint m_mapOrigin;
    QImage* m_destination = nullptr;
    GuideLine* m_lines[4] = {};  // L, T (top-left's), R, B (bottom-right's)
    AreaHandle* m_lt = nullptr;
    AreaHandle* m_rb = nullptr;
    bool m_closing = false;
};
