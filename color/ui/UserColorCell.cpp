#include "color/ui/UserColorCell.h"

#include "color/core/PickPanelText.h"
#include "controls/ui/AccessibleRole.h"
#include "controls/ui/ImageButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

QColor ToQColor(Color c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

}  // namespace

UserColorCell::UserColorCell(QPoint templatePos, QWidget* parent) : QWidget(parent)
{
    setGeometry(templatePos.x() - 1, templatePos.y() - 1, 20, 17);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::TabFocus);
    SetAccessibleRole(this, QAccessible::Button);
}

void UserColorCell::SetSlotState(int number, std::optional<Color> color)
{
    setAccessibleName(SlotAccessibleName(number, color));
}

void UserColorCell::SetColor(const Color& color, int redraw)
{
    m_color = color;
    if (redraw != 0)
        update();
}

void UserColorCell::SetSelected(bool selected, Color frame)
{
    m_selected = selected;
    if (selected)
        m_selectionColor = frame;
    update();
}

void UserColorCell::paintEvent(QPaintEvent*)
{
    // Every device pixel is painted, at any scale: the cell is opaque, and
    // a pixel left alone keeps whatever was drawn there before.
    QPainter p(this);
    p.fillRect(rect(), m_selected ? ToQColor(m_selectionColor) : QColor(200, 200, 200));
    p.fillRect(rect().adjusted(1, 1, -1, -1), Qt::white);
    p.fillRect(rect().adjusted(2, 2, -2, -2), ToQColor(m_color));
}

void UserColorCell::keyPressEvent(QKeyEvent* event)
{
    if (!ImageButton::IsActivationKey(event->key()))
        return QWidget::keyPressEvent(event);
    if (!event->isAutoRepeat())
        emit clicked();
    event->accept();
}

void UserColorCell::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton)
        emit rightPressed();
    // Taken here, so a press on a cell never reaches the panel (which would deselect).
    event->accept();
}

void UserColorCell::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}
