#include "capture/ui/CaptureAreaDialog.h"

#include "capture/core/CaptureRegion.h"
#include "capture/ui/AreaHandle.h"
#include "capture/ui/GuideLine.h"
#include "controls/ui/DialogKeys.h"
#include "platform/PopupMenu.h"
#include "platform/ScreenAccess.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QWindow>

namespace {

constexpr MenuEntry kCaptureMenu[] = {
    {MenuEntryKind::Item, CaptureAreaDialog::ID_REGION_CAPTURE, "Region Capture"},
    {MenuEntryKind::Item, CaptureAreaDialog::ID_CONTINUE_CAPTURE, "Continue Capture"},
    {MenuEntryKind::Item, CaptureAreaDialog::ID_CANCEL_CAPTURE, "Cancel Capture Area"},
};

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

}  // namespace

CaptureAreaDialog::CaptureAreaDialog(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::X11BypassWindowManagerHint)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Freeze the whole desktop before this window covers it.
    const ScreenLayout layout = CurrentScreenLayout();
    const QRect desktop = layout.Desktop();
    m_snapshot = Screen().Grab(desktop);
    QRect window;
    if (Screen().LayoutPixelWindows()) {
        // The window spans the layout; each output shows its part at its own scale.
        QRectF logical;
        for (const MonitorInfo& m : layout.Monitors())
            logical |= ScreenLayout::LogicalRect(m);
        window = logical.isEmpty() ? layout.ToLogicalRect(desktop) : logical.toAlignedRect();
        m_layout = layout;
        m_layoutOrigin = m_mapOrigin = window.topLeft();
        m_layoutWidth = window.width();
        m_map = DesktopWindowMap(layout, m_layoutOrigin);
        m_scale = layout.ScaleAt(layout.Primary().center());
    } else {
        m_scale =
            layout.ScaleAt(desktop.center());  // Qt scales the window as the monitor of its centre
        window = layout.ToLogicalRect(desktop);
        m_map = DesktopWindowMap(m_scale);
    }
    Screen().PlaceOverDesktop(*this, window);
    for (GuideLine*& line : m_lines)
        line = new GuideLine(this);
    m_lines[0]->SetColor(kRed);   // L
    m_lines[1]->SetColor(kRed);   // T
    m_lines[2]->SetColor(kBlue);  // R
    m_lines[3]->SetColor(kBlue);  // B
    m_rb = new AreaHandle(this, &m_snapshot, m_map);
    m_lt = new AreaHandle(this, &m_snapshot, m_map);
    m_lt->SetLines(m_lines[0], m_lines[1], window.size());
    m_rb->SetLines(m_lines[2], m_lines[3], window.size());
    m_lt->SetColors(kRed, kBlue);
    m_rb->SetColors(kBlue, kRed);
    // The first region stands in the middle of the primary monitor, as large
    // as it looks at scale 1 where the monitor has room for it.
    const auto first = capture_region::FirstRegionCentres(
        layout.Primary().intersected(desktop), qRound(capture_region::kFirstHalf * m_scale),
        qRound(capture_region::kHandleSize / 2.0 * m_scale));
    m_lt->PlaceAt(first.leftTop);
    m_rb->PlaceAt(first.rightBottom);
}

CaptureAreaDialog::~CaptureAreaDialog() = default;

void CaptureAreaDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (!m_layout || !m_lt)
        return;
    // Full screen on one output of several (where the compositor does not
    // spread it), the window starts at that output's corner.
    QPoint origin = m_layoutOrigin;
    if (const QWindow* handle = windowHandle();
        handle && handle->screen() && width() < m_layoutWidth)
        origin = handle->screen()->geometry().topLeft();
    if (origin == m_mapOrigin)
        return;
    m_mapOrigin = origin;
    m_map = DesktopWindowMap(*m_layout, origin);
    m_lt->PlaceAt(m_lt->Centre());
    m_rb->PlaceAt(m_rb->Centre());
}

QRect CaptureAreaDialog::Region() const
{
    return capture_region::RegionBetween(m_lt->Centre(), m_rb->Centre());
}

void CaptureAreaDialog::CaptureRegion()
{
    if (!m_destination)
        return;
    *m_destination = QImage();
    const QRect region = Region();
    if (region.width() <= 0 || region.height() <= 0)
        return;
    *m_destination = m_snapshot.copy(region);
}

void CaptureAreaDialog::OnCommand(int id)
{
    switch (id) {
    case ID_REGION_CAPTURE:
        CaptureRegion();
        m_closing = true;
        done(Accepted);
        break;
    case ID_CANCEL_CAPTURE:
        m_closing = true;
        done(Rejected);
        break;
    default: break;  // Continue Capture: the menu closes, the area stays
    }
}

void CaptureAreaDialog::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    painter.fillRect(area, Qt::black);
    // Each output's part of the picture on its part of the window, nearest
    // neighbour: at the window's own scale each picture pixel lands on one
    // screen pixel.
    if (!m_snapshot.isNull())
        for (const DesktopWindowMap::Piece& piece : m_map.Pieces(m_snapshot.rect()))
            if (piece.local.intersects(QRectF(area)))
                painter.drawImage(piece.local, m_snapshot, QRectF(piece.device));
}

void CaptureAreaDialog::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton &&
        capture_region::RegionContains(Region(), DeviceUnder(event->position()))) {
        OnCommand(ID_REGION_CAPTURE);
        return;
    }
    QDialog::mouseDoubleClickEvent(event);
}

QPoint CaptureAreaDialog::DeviceUnder(QPointF local) const
{
    const QPoint device = m_map.ToDevice(local);
    return NearPointer(device, m_map.ScaleAt(device));
}

void CaptureAreaDialog::contextMenuEvent(QContextMenuEvent* event)
{
    const int id = TrackPopupMenu(kCaptureMenu, event->globalPos(), {}, this);
    if (id)
        OnCommand(id);
}

void CaptureAreaDialog::keyPressEvent(QKeyEvent* event)
{
    if (SwallowEnterAndEsc(event))
        return;
    QDialog::keyPressEvent(event);
}

void CaptureAreaDialog::closeEvent(QCloseEvent* event)
{
    // Only the menu or a double-click ends the area; a close from outside does not.
    if (m_closing)
        event->accept();
    else
        event->ignore();
}
