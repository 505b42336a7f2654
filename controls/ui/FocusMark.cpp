/*
 * Draws a blue ring with a white edge round the control that last got the focus by keyboard, in
 * any window. One application-wide filter picks the target on FocusIn and re-places the ring on
 * the target's Move, Resize, Show and Hide. The ring is a child of the target's window, raised
 * over its neighbours.
 */
#include "controls/ui/FocusMark.h"

#include "controls/ui/AccessibleRole.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QWidget>

namespace {

constexpr int kEdge = 1;  // white, outside
constexpr int kRing = 2;  // blue, inside it
constexpr int kMargin = kEdge + kRing;
constexpr QColor kRingColor(0, 84, 204);

QPointer<FocusMark>& Instance()
{
    static QPointer<FocusMark> mark;
    return mark;
}

bool ByKeys(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::ShortcutFocusReason;
}

// The ring itself: drawn over the control's neighbours in its window, so no
// parent clips it at its edge; the mouse goes through it.
class FocusRing : public QWidget {
public:
    explicit FocusRing(QWidget* window) : QWidget(window)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        SetAccessibleRole(this, QAccessible::Indicator);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect outer = rect();
        const QRect ring = outer.adjusted(kEdge, kEdge, -kEdge, -kEdge);
        const QRect inner = outer.adjusted(kMargin, kMargin, -kMargin, -kMargin);
        // Two clipped fills paint a 1-pixel white frame and a 2-pixel blue frame inside it,
        // leaving the middle untouched. For a 20 x 10 control the ring is 26 x 16, and the control
        // shows through its 20 x 10 hole.
        painter.setClipRegion(QRegion(outer) - QRegion(ring));
        painter.fillRect(outer, Qt::white);
        painter.setClipRegion(QRegion(ring) - QRegion(inner));
        painter.fillRect(outer, kRingColor);
    }
};

}  // namespace

FocusMark::FocusMark(QObject* parent) : QObject(parent) {}

void FocusMark::Install()
{
    if (Instance() || !qApp)
        return;
    Instance() = new FocusMark(qApp);
    qApp->installEventFilter(Instance());
}

QWidget* FocusMark::MarkedWidget()
{
    const FocusMark* mark = Instance();
    return mark && mark->m_ring && mark->m_ring->isVisible() ? mark->m_target.data() : nullptr;
}

bool FocusMark::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        if (auto* widget = qobject_cast<QWidget*>(watched); widget && !widget->isWindow()) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Windows themselves are skipped. Focus that comes from window activation or a closing
            // popup keeps the current mark; any other non-key reason, such as a click, clears it.
            if (ByKeys(reason))
                Follow(widget);
            else if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                Follow(nullptr);
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        if (watched == m_target)
            Place();
        break;
    default: break;
    }
    // Never consumes the event, so every widget still gets it.
    return false;
}

void FocusMark::Follow(QWidget* target)
{
    m_target = target;
    // A new ring is made only when the target lives in another window than the current ring; the
    // old ring is deleted then.
    if (target && (!m_ring || m_ring->parentWidget() != target->window())) {
        delete m_ring.data();
        m_ring = new FocusRing(target->window());
    }
    Place();
}

void FocusMark::Place()
{
    if (!m_ring)
        return;
    QWidget* target = m_target.data();
    if (!target || !target->isVisible()) {
        m_ring->hide();
        return;
    }
    // The target's origin in window coordinates, grown by kMargin on each side so the ring lies
    // round the control instead of over its edge.
    const QPoint at = target->mapTo(m_ring->parentWidget(), QPoint(0, 0));
    m_ring->setGeometry(QRect(at, target->size()).adjusted(-kMargin, -kMargin, kMargin, kMargin));
    m_ring->raise();
    m_ring->show();
}
