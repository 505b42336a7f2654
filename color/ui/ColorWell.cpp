/*
 * Draws the current colour as a black-framed square. A left click released inside it, or an
 * activation key, emits clicked. SetColor stores the colour and keeps the accessible name in step
 * with it.
 */
#include "color/ui/ColorWell.h"

#include "color/core/PickPanelText.h"
#include "controls/ui/AccessibleRole.h"
#include "controls/ui/ImageButton.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

ColorWell::ColorWell(QWidget* parent) : QWidget(parent)
{
    setGeometry(10, 10, 77, 77);
    // paintEvent covers every pixel, so Qt does not need to clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::TabFocus);
    SetAccessibleRole(this, QAccessible::Button);
    setAccessibleName(WellAccessibleName(m_color));
}

void ColorWell::SetColor(const Color& color, int redraw)
{
    m_color = color;
    setAccessibleName(WellAccessibleName(color));
    if (redraw == 1)
        update();
}

void ColorWell::paintEvent(QPaintEvent*)
{
    // Opaque: every device pixel is painted at any scale, the black frame
    // first under the colour.
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.fillRect(rect().adjusted(1, 1, -1, -1),
               QColor(RedOf(m_color), GreenOf(m_color), BlueOf(m_color)));
}

void ColorWell::keyPressEvent(QKeyEvent* event)
{
    if (!ImageButton::IsActivationKey(event->key()))
        return QWidget::keyPressEvent(event);
    // Auto-repeat is ignored, so holding the key asks for the dialog only once.
    if (!event->isAutoRepeat())
        emit clicked();
    event->accept();
}

// Accepting keeps the press from passing on to the parent panel, whose press handler would
// deselect its slot.
void ColorWell::mousePressEvent(QMouseEvent* event) { event->accept(); }

void ColorWell::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}
