/*
 * Paints the magnifier: a black one-pixel frame round either the idle bitmap on a grey fill or the
 * screen round the pick point, scaled up by the current factor. ZoomIn and ZoomOut step the
 * factor, choose the marker that goes with it and renew the accessible description. SetPickPoint
 * can hand over a grab the caller already made. paintEvent uses that grab only when its rectangle
 * matches the source rectangle for the current factor, and drops it either way.
 */
#include "color/ui/MagnifierView.h"

#include "controls/ui/AccessibleRole.h"
#include "platform/ScreenAccess.h"
#include "res/Artwork.h"
#include "res/ArtworkIds.h"

#include <QPainter>

namespace {

constexpr int kIdleBitmap = art::kPreview;
constexpr QColor kIdleFill(230, 230, 230);

}  // namespace

MagnifierView::MagnifierView(QWidget* parent)
    : QWidget(parent), m_idle(LoadBitmapResource(kIdleBitmap, devicePixelRatioF()))
{
    // The position is fixed in the parent's coordinates and the size is the magnifier's client
    // area.
    setGeometry(10, 93, kMagnifierClient.width(), kMagnifierClient.height());
    setAttribute(Qt::WA_OpaquePaintEvent);
    SetAccessibleRole(this, QAccessible::Graphic);
    setAccessibleName(QStringLiteral("Magnifier"));
    setAccessibleDescription(
        QStringLiteral("The screen round the pick point, magnified %1 times").arg(m_factor));
}

int MagnifierView::ZoomIn()
{
    m_factor = StepZoomFactor(m_factor, +1);
    m_marker = MarkerForFactor(m_factor);
    setAccessibleDescription(
        QStringLiteral("The screen round the pick point, magnified %1 times").arg(m_factor));
    return m_factor;
}

int MagnifierView::ZoomOut()
{
    m_factor = StepZoomFactor(m_factor, -1);
    m_marker = MarkerForFactor(m_factor);
    setAccessibleDescription(
        QStringLiteral("The screen round the pick point, magnified %1 times").arg(m_factor));
    return m_factor;
}

void MagnifierView::SetPicking(bool picking) { m_picking = picking; }

void MagnifierView::SetPickPoint(QPoint point, const QImage& grabbed)
{
    m_pickPoint = point;
    m_grabbed = grabbed;
    // The rectangle is worked out at the factor in force now: if a zoom comes before the repaint,
    // the source rectangle differs and paintEvent reads the screen instead.
    m_grabbedRect = grabbed.isNull() ? QRect() : MagnifierSourceRect(point, m_factor);
}

void MagnifierView::paintEvent(QPaintEvent*)
{
    // Opaque: the black frame fills every device pixel first, at any scale.
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    const QRect inner(1, 1, kMagnifiedSize.width(), kMagnifiedSize.height());
    if (!m_picking) {
        p.fillRect(inner, kIdleFill);
        // Centres a 48 by 7 picture in the view.
        p.drawImage((width() - 48) >> 1, (height() - 7) >> 1, m_idle);
        return;
    }
    const int factor = m_factor;
    const QRect source = MagnifierSourceRect(m_pickPoint, factor);
    // Use this move's read once; any other repaint shows the live screen.
    QImage pixels = source == m_grabbedRect ? m_grabbed : Screen().Grab(source);
    // Dropped after one use, so a later repaint, for an expose or a zoom, never shows pixels from
    // an earlier move.
    m_grabbed = QImage();
    m_grabbedRect = QRect();
    p.drawImage(inner.topLeft(), DrawMagnifiedPicture(pixels, factor, m_marker, m_sampleSize));
}
