#include "capture/ui/GuideLine.h"

#include <QPainter>

CGuideLine::CGuideLine(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CGuideLine::SetColor(QColor color)
{
    m_color = color;
    update();
}

void CGuideLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
}
