#include "color/ui/SwatchPalette.h"

#include "res/Artwork.h"

#include <QMouseEvent>

CSwatchPalette::CSwatchPalette(QWidget* parent) : QLabel(parent)
{
    setMouseTracking(true);
    setCursor(LoadCursorResource(142));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void CSwatchPalette::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMoved(event->position().toPoint() + pos());
    QLabel::mouseMoveEvent(event);
}

void CSwatchPalette::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit leftPressed(event->position().toPoint() + pos());
    QLabel::mousePressEvent(event);
}
