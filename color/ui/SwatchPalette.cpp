/*
 * Reports the palette label's mouse moves and left presses as signals, shifted by the label's
 * position into the parent's coordinates.
 */
#include "color/ui/SwatchPalette.h"

#include "res/Artwork.h"
#include "res/ArtworkIds.h"

#include <QMouseEvent>

SwatchPalette::SwatchPalette(QWidget* parent) : QLabel(parent)
{
    // Tracking delivers moves with no button held, so the preview can follow the cursor.
    setMouseTracking(true);
    setCursor(LoadCursorResource(art::kEyedropperCursor));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void SwatchPalette::mouseMoveEvent(QMouseEvent* event)
{
    emit mouseMoved(event->position().toPoint() + pos());
    QLabel::mouseMoveEvent(event);
}

void SwatchPalette::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit leftPressed(event->position().toPoint() + pos());
    QLabel::mousePressEvent(event);
}
