#include "capture/ui/GuideLine.h"

#include <QPainter>

GuideLine::GuideLine(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GuideLine::SetColor(QColor color)
{
    m_color = color;
    update();
}

void GuideLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
}
