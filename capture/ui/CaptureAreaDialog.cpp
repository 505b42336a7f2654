#include "capture/ui/CaptureAreaDialog.h"

#include "capture/core/CaptureRegion.h"
#include "capture/ui/AreaHandle.h"
#include "capture/ui/GuideLine.h"
#include "platform/PopupMenu.h"
#include "platform/ScreenAccess.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>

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
    m_scale = layout.ScaleAt(desktop.center());  // Qt scales the window as the monitor of its centre
    const QRect window = layout.ToLogicalRect(desktop);
    Screen().PlaceOverDesktop(*this, window);
    for (GuideLine*& line : m_lines)
        line = new GuideLine(this);
    m_lines[0]->SetColor(kRed);   // L
    m_lines[1]->SetColor(kRed);   // T
    m_lines[2]->SetColor(kBlue);  // R
    m_lines[3]->SetColor(kBlue);  // B
    m_rb = new AreaHandle(this, &m_snapshot, m_scale);
    m_lt = new AreaHandle(this, &m_snapshot, m_scale);
    m_lt->SetLines(m_lines[0], m_lines[1], window.size());
    m_rb->SetLines(m_lines[2], m_lines[3], window.size());
    m_lt->SetColors(kRed, kBlue);
    m_rb->SetColors(kBlue, kRed);
    // The first region stands in the middle of the primary monitor, as large
    // as it looks at scale 1 where the monitor has room for it.
    const auto first = capture_region::FirstRegionCentres(layout.Primary().intersected(desktop),
                                                          qRound(capture_region::kFirstHalf * m_scale),
                                                          qRound(capture_region::kHandleSize / 2.0 * m_scale));
    m_lt->PlaceAt(first.leftTop);
    m_rb->PlaceAt(first.rightBottom);
}

CaptureAreaDialog::~CaptureAreaDialog() = default;

QRect CaptureAreaDialog::Region() const { return capture_region::RegionBetween(m_lt->Centre(), m_rb->Centre()); }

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
    default:
        break;  // Continue Capture: the menu closes, the area stays
    }
}

void CaptureAreaDialog::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect area = event->rect();
    painter.fillRect(area, Qt::black);
    // Logical area to device pixels of the picture, nearest neighbour: at
    // the window's own scale each picture pixel lands on one screen pixel.
    const double s = devicePixelRatioF();
    const QRectF source(area.x() * s, area.y() * s, area.width() * s, area.height() * s);
    if (!m_snapshot.isNull())
        painter.drawImage(QRectF(area), m_snapshot, source);
}

void CaptureAreaDialog::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton &&
        capture_region::RegionContains(Region(), NearPointer(capture_region::DevicePixel(event->position(), m_scale), m_scale))) {
        OnCommand(ID_REGION_CAPTURE);
        return;
    }
    QDialog::mouseDoubleClickEvent(event);
}

void CaptureAreaDialog::contextMenuEvent(QContextMenuEvent* event)
{
    const int id = TrackPopupMenu(kCaptureMenu, event->globalPos(), {}, this);
    if (id)
        OnCommand(id);
}

void CaptureAreaDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape)
        return event->accept();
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
