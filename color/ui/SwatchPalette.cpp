#include "color/ui/SwatchPalette.h"

#include "color/ui/SwatchDialog.h"
#include "res/Artwork.h"

#include <QMouseEvent>

CSwatchPalette::CSwatchPalette(CSwatchDialog* owner) : QLabel(owner), m_owner(owner)
{
    setMouseTracking(true);
    setCursor(LoadCursorResource(142));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void CSwatchPalette::mouseMoveEvent(QMouseEvent* event)
{
    m_owner->OnPaletteMouseMove(event->position().toPoint() + pos());
    QLabel::mouseMoveEvent(event);
}

void CSwatchPalette::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_owner->OnPalettePress(event->position().toPoint() + pos());
    QLabel::mousePressEvent(event);
}
