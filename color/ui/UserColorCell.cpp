#include "color/ui/UserColorCell.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

QColor ToQColor(Color c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

}  // namespace

UserColorCell::UserColorCell(QPoint templatePos, QWidget* parent) : QWidget(parent)
{
    setGeometry(templatePos.x() - 1, templatePos.y() - 1, 20, 17);
    setAttribute(Qt::WA_OpaquePaintEvent);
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
    QPainter p(this);
    p.setBrush(Qt::white);
    p.setPen(m_selected ? ToQColor(m_selectionColor) : QColor(200, 200, 200));
    p.drawRect(0, 0, width() - 1, height() - 1);
    p.fillRect(rect().adjusted(2, 2, -2, -2), ToQColor(m_color));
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
