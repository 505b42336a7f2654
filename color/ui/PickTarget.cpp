#include "color/ui/PickTarget.h"

#include "platform/MouseCapture.h"
#include "platform/PopupMenu.h"
#include "platform/ScreenAccess.h"
#include "res/Artwork.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

namespace {

constexpr int kPickCursor = 142;

constexpr MenuEntry kColorpickMenu[] = {
    {MenuEntryKind::Item, CPickTarget::kStopPick, "Stop Pick"},
    {MenuEntryKind::Item, CPickTarget::kContinuePick, "Continue Pick"},
};

}  // namespace

CPickTarget::CPickTarget(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                          Qt::WindowStaysOnTopHint),
      m_cursor(LoadCursorResource(kPickCursor))
{
    setWindowTitle(QStringLiteral("DesktopPicker"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
    setCursor(m_cursor);
    // Off the screen: only the grab makes it receive input.
    setGeometry(-10, -10, 1, 1);
}

void CPickTarget::StartPick()
{
    setGeometry(-10, -10, 1, 1);
    show();
    raise();
    Grab();
}

void CPickTarget::Grab()
{
    CaptureMouse(this, m_cursor);
    grabKeyboard();
}

void CPickTarget::mouseMoveEvent(QMouseEvent* event)
{
    emit pickPoint(DevicePoint(event->globalPosition()));
    QWidget::mouseMoveEvent(event);
}

void CPickTarget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const QPoint point = DevicePoint(event->globalPosition());
        hide();
        emit picked(point);
    } else if (event->button() == Qt::RightButton) {
        ShowContextMenu(event->globalPosition().toPoint());
    }
    event->accept();
}

void CPickTarget::ShowContextMenu(QPoint screenPoint)
{
    // Not modal: the pick must not stall the rest of the program's events.
    QMenu* menu = BuildPopupMenu(kColorpickMenu, {}, this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* action : menu->actions())
        if (MenuActionId(action) == kStopPick)
            menu->setActiveAction(action);
    connect(menu, &QMenu::triggered, this, [this](QAction* action) {
        if (MenuActionId(action) == kStopPick)
            StopPick();
    });
    // The menu took the pointer while it was open: take it back once it is gone.
    connect(menu, &QMenu::aboutToHide, this, [this] {
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                Grab();
        });
    });
    menu->popup(screenPoint);
}

void CPickTarget::StopPick()
{
    hide();
    emit stopped();
}

void CPickTarget::keyPressEvent(QKeyEvent* event)
{
    // The keyboard is grabbed while picking; Esc is the way out without a mouse.
    if (event->key() == Qt::Key_Escape)
        StopPick();
    event->accept();
}

void CPickTarget::closeEvent(QCloseEvent* event)
{
    // A close from outside (Alt+F4, the window manager) does not end a pick;
    // the program ending does, or it would never end while a pick is on.
    if (event->spontaneous())
        event->ignore();
    else
        QWidget::closeEvent(event);
}

void CPickTarget::hideEvent(QHideEvent* event)
{
    releaseKeyboard();
    if (MouseCaptureOwner() == this)
        ReleaseMouseCapture();
    QWidget::hideEvent(event);
}
