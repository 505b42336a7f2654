/*
 * A one-pixel tool window kept off the screen takes the mouse and keyboard grabs, so that clicks
 * anywhere on the desktop come to it. StartPick shows it and grabs. Each pointer move is sent out
 * as pickPoint and passed to m_owner when one is set. A left press hides it and emits picked; a
 * right press offers Stop Pick or Continue Pick; Esc or Stop Pick hides it and emits stopped.
 * Every hide releases both grabs.
 */
#include "color/PickTarget.h"

#include "color/ColorPickPanel.h"
#include "platform/MouseCapture.h"
#include "platform/PopupMenu.h"
#include "res/Artwork.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace {

constexpr int kPickCursor = 142;

// The menu's ids are CPickTarget's own constants; MenuActionId maps a chosen action back to one of
// them.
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
    // Put back at the off-screen spot on every start, so a restarted pick is again out of sight.
    setGeometry(-10, -10, 1, 1);
    show();
    raise();
    Grab();
}

// The mouse grab carries the pick cursor so it shows over every window; the keyboard grab is what
// lets Esc arrive.
void CPickTarget::Grab()
{
    CaptureMouse(this, m_cursor);
    grabKeyboard();
}

void CPickTarget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->globalPosition().toPoint();
    emit pickPoint(point);
    if (m_owner)
        m_owner->OnPickPoint(point);
    QWidget::mouseMoveEvent(event);
}

void CPickTarget::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->globalPosition().toPoint();
    if (event->button() == Qt::LeftButton) {
        // Hiding first runs hideEvent, so both grabs are gone before any receiver of picked runs.
        hide();
        emit picked(point);
    } else if (event->button() == Qt::RightButton) {
        ShowContextMenu(point);
    }
    // Every press is accepted, middle and other buttons included, so none goes on to a parent.
    event->accept();
}

void CPickTarget::ShowContextMenu(QPoint screenPoint)
{
    QMenu* menu = BuildPopupMenu(kColorpickMenu, {}, this);
    // Stop Pick starts highlighted, so Enter at once ends the pick.
    for (QAction* action : menu->actions())
        if (MenuActionId(action) == kStopPick)
            menu->setActiveAction(action);
    // Any result other than Stop Pick, whether Continue Pick or a dismissed menu, keeps the pick
    // going.
    const int chosen = MenuActionId(menu->exec(screenPoint));
    delete menu;
    if (chosen == kStopPick) {
        StopPick();
        return;
    }
    // The menu took the pointer while it was open: take it back.
    if (isVisible())
        Grab();
}

void CPickTarget::StopPick()
{
    // The owner hears that picking ended before the window hides and stopped is emitted.
    if (m_owner)
        m_owner->SetPicking(false);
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
    // Alt+F4 does not end a pick.
    event->ignore();
}

// Both grabs are dropped on every hide, whichever path caused it. The mouse capture is released
// only while this window still owns it, so a capture another widget has taken is left alone.
void CPickTarget::hideEvent(QHideEvent* event)
{
    releaseKeyboard();
    if (MouseCaptureOwner() == this)
        ReleaseMouseCapture();
    QWidget::hideEvent(event);
}
