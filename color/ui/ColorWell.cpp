#include "color/ui/ColorWell.h"

#include <QMouseEvent>
#include <QPainter>

ColorWell::ColorWell(QWidget* parent) : QWidget(parent)
{
    setGeometry(10, 10, 77, 77);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ColorWell::SetColor(const Color& color, int redraw)
{
    m_color = color;
    if (redraw == 1)
        update();
}

void ColorWell::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(0, 0, width() - 1, height() - 1);
    p.fillRect(rect().adjusted(1, 1, -1, -1), QColor(RedOf(m_color), GreenOf(m_color), BlueOf(m_color)));
}

void ColorWell::mousePressEvent(QMouseEvent* event) { event->accept(); }

void ColorWell::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}
