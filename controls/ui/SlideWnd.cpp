/*
 * A popup slider for a numeric edit. Open rejects an empty range, turns the value into a thumb
 * position, places the popup from the caller's rectangle and takes focus. A left-button drag moves
 * the thumb and reports valueTracking. The release, focus loss, hiding and the application going
 * inactive all end in Close, which reports valueChanged. Close clears m_open before it hides, so
 * the hideEvent that hide() triggers re-enters Close and returns at once, and each opening commits
 * one value.
 */
#include "controls/ui/SlideWnd.h"

#include "controls/core/NumericEditRules.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

SlideWindow::SlideWindow(QWidget* ownerEdit)
    : QWidget(ownerEdit, Qt::Popup | Qt::FramelessWindowHint)
{
    // paintEvent copies in a pixmap that covers every pixel, so nothing has to be erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setCursor(Qt::ArrowCursor);
    setMouseTracking(false);
    setFixedSize(kSlideWidth, kSlideHeight);
    // With `this` as the context the connection ends with the popup; switching to another
    // application commits, like a click outside.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive)
                    Close();
            });
}

bool SlideWindow::Open(QRect& rect, int maximum, int minimum, int value)
{
    // A single-value range has nothing to slide over (and would divide by zero).
    if (maximum <= minimum)
        return false;
    m_maximum = maximum;
    m_minimum = minimum;
    m_position = SlidePositionForValue(value, minimum, maximum);
    rect = SlidePopupRect(rect, m_position);
    setGeometry(rect);
    // The flag is set before show() so that events arriving during show and focus see the popup as
    // open.
    m_open = true;
    show();
    raise();
    // focusOutEvent ignores focus losses of this reason, so focus moves caused by popups do not
    // close the slider.
    setFocus(Qt::PopupFocusReason);
    return true;
}

int SlideWindow::CurrentValue() const
{
    return SlideValueForPosition(m_position, m_minimum, m_maximum);
}

void SlideWindow::Close()
{
    if (!m_open)
        return;
    m_open = false;
    // The value is reported before hide(), while the thumb still holds the final position.
    emit valueChanged(CurrentValue());
    hide();
}

void SlideWindow::paintEvent(QPaintEvent*)
{
    const QPalette& pal = palette();
    const QColor dark = pal.color(QPalette::ButtonText);
    const QColor shadow = pal.color(QPalette::Dark);
    QPixmap buffer(size());
    {
        QPainter p(&buffer);
        p.setPen(dark);
        p.setBrush(pal.color(QPalette::Button));
        p.drawRect(0, 0, width() - 1, height() - 1);
        // The track covers x 10..110, one pixel a position.
        p.drawLine(kSlideTrackLeft, 3, kSlideTrackLeft + kSlidePositions, 3);
        p.setPen(shadow);
        p.drawLine(kSlideTrackLeft, 4, kSlideTrackLeft + kSlidePositions, 4);
        p.setPen(dark);
        const int x = m_position + kSlideTrackLeft;
        // The thumb is a closed triangle: the tip sits just under the track at row 5, and the base
        // at row 10 spans four pixels either side of x.
        const QPoint thumb[] = {{x, 5}, {x - 4, 10}, {x + 4, 10}, {x, 5}};
        p.drawPolyline(thumb, 4);
    }
    QPainter(this).drawPixmap(0, 0, buffer);
}

void SlideWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (m_open && (event->buttons() & Qt::LeftButton)) {
        // Moves before Open or after Close are ignored; Qt's fractional coordinate is rounded to a
        // whole pixel first.
        m_position = SlidePositionForX(qRound(event->position().x()));
        update();
        emit valueTracking(CurrentValue());
    }
    QWidget::mouseMoveEvent(event);
}

void SlideWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_open) {
        // The release point decides the committed value, not the last drag position.
        m_position = SlidePositionForX(qRound(event->position().x()));
        Close();
    }
    QWidget::mouseReleaseEvent(event);
}

void SlideWindow::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason)
        Close();
}

void SlideWindow::hideEvent(QHideEvent* event)
{
    // Qt hides a popup by itself on a click outside it: that commits too.
    Close();
    QWidget::hideEvent(event);
}
