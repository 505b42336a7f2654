/*
 * Shows a captured picture in two widgets: the view draws the grey ground and a frame and turns
 * left-button drags into pans, and a child pane, which lets mouse events pass through to the view,
 * paints the picture one picture pixel to one device pixel. When DirectPaintAvailable() is true,
 * both become native windows with WA_PaintOnScreen and no Qt paint engine, and they paint in
 * device pixels through DirectPaintImage and DirectPaintFill. Otherwise, and whenever painting is
 * redirected (as by grab()), they use QPainter. Panning never repaints the picture itself: the
 * view moves the pane by the delta that ImagePanning returns.
 */
#include "capture/ui/CaptureImageView.h"
#include "controls/ui/DialogKeys.h"

#include "platform/DirectPaint.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QtMath>

namespace {

const QColor kGround(0xF0, 0xF0, 0xF0);
const QColor kFrame(0x80, 0x80, 0x80);

// On X11 the widget paints onto its own window (see DirectPaint.h).
void PaintOnScreen(QWidget* widget)
{
    if (!DirectPaintAvailable())
        return;
    widget->setAttribute(Qt::WA_NativeWindow);
    widget->setAttribute(Qt::WA_PaintOnScreen);
}

// WA_PaintOnScreen is set only by PaintOnScreen(), so this reports whether the widget takes the
// direct path.
bool OnScreen(const QWidget* widget) { return widget->testAttribute(Qt::WA_PaintOnScreen); }

// The device pixels a logical rectangle covers.
QRect DeviceRect(const QRect& r, double s)
{
    // Left and top round down and the far edges round up, so every partly covered device pixel is
    // included; e.g. logical (1,1)–(2,2) at scale 1.5 gives device (1,1)–(4,4).
    return QRect(QPoint(qFloor(r.left() * s), qFloor(r.top() * s)),
                 QPoint(qCeil((r.right() + 1) * s) - 1, qCeil((r.bottom() + 1) * s) - 1));
}

}  // namespace

CaptureImagePane::CaptureImagePane(CaptureImageView* pane) : QWidget(pane), m_pane(pane)
{
    // Every pixel is painted from the picture: nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Drags pass through the pane to the view underneath, which does the panning.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    PaintOnScreen(this);
}

QPaintEngine* CaptureImagePane::paintEngine() const
{
    // A null engine is what a WA_PaintOnScreen widget returns so that Qt does not paint it through
    // the backing store.
    return OnScreen(this) ? nullptr : QWidget::paintEngine();
}

void CaptureImagePane::paintEvent(QPaintEvent* event)
{
    if (!m_pane->HasImage())
        return;
    const QRect area = event->rect();
    const double s = devicePixelRatioF();
    // Rendered into a picture (grab()), the painter is redirected: paint the usual way.
    if (OnScreen(this) && !redirected(nullptr)) {
        const QRect device = DeviceRect(area, s);
        const QRect shown = device & m_pane->Image().rect();
        // The pane sits at its own window's origin, so device coordinates index the picture
        // directly. If this returns false, painting falls through to the QPainter path below.
        if (DirectPaintImage(this, m_pane->Image(), shown, shown.topLeft())) {
            // Past the picture's last column or row at a scale above 1.
            for (const QRect& rest : QRegion(device).subtracted(shown))
                DirectPaintFill(this, rest, kGround.rgb());
            return;
        }
    }
    QPainter painter(this);
    // Nearest neighbour from the picture's device pixels: one to one at the window's own scale.
    painter.fillRect(area, kGround);
    // The source rectangle is the target scaled by s, so at the window's own scale each logical
    // pixel maps to s picture pixels.
    painter.drawImage(QRectF(area), m_pane->Image(),
                      QRectF(area.x() * s, area.y() * s, area.width() * s, area.height() * s));
}

CaptureImageView::CaptureImageView(QWidget* parent)
    : QWidget(parent), m_picture(new CaptureImagePane(this))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    PaintOnScreen(this);
    // The pane starts at the inset even before there is a picture; SetImage keeps that position.
    m_picture->move(ImagePanning::kInset, ImagePanning::kInset);
}

QPaintEngine* CaptureImageView::paintEngine() const
{
    return OnScreen(this) ? nullptr : QWidget::paintEngine();
}

void CaptureImageView::SetImage(const QImage& source)
{
    m_image = source;
    const QSize shown = ShownSize();
    // Only the pane's size follows the new picture; its position is reset to the inset.
    m_picture->setGeometry(ImagePanning::kInset, ImagePanning::kInset, shown.width(),
                           shown.height());
    m_picture->update();
}

QSize CaptureImageView::ShownSize() const
{
    const double s = devicePixelRatioF();
    // Rounding up keeps the last partial pixel visible. The small epsilon stops a quotient that
    // lands a hair above a whole number from gaining an extra pixel.
    return {qCeil(m_image.width() / s - 1e-9), qCeil(m_image.height() / s - 1e-9)};
}

QPoint CaptureImageView::PicturePos() const { return m_picture->pos(); }

void CaptureImageView::OnParentSize(int cx, int cy)
{
    // The view starts kTop below the client's top, and its height is the client height less
    // kBottomSpace.
    setGeometry(0, kTop, cx, cy - kBottomSpace);
    // ImagePanning decides, axis by axis, whether the pane must go back to the inset for the new
    // size; if neither axis is snapped, the pane stays where the user panned it.
    const ImagePanning::Snap snap = m_pan.OnParentSize(cx, cy - kBottomSpace, ShownSize());
    if (!snap.x && !snap.y)
        return;
    QPoint pos = m_picture->pos();
    if (snap.x)
        pos.setX(ImagePanning::kInset);
    if (snap.y)
        pos.setY(ImagePanning::kInset);
    m_picture->move(pos);
}

void CaptureImageView::paintEvent(QPaintEvent* event)
{
    if (OnScreen(this) && !redirected(nullptr)) {
        // The ground, then the one-pixel frame round the pane as four bars.
        const double s = devicePixelRatioF();
        const QRect all = DeviceRect(rect(), s), area = DeviceRect(event->rect(), s);
        // The frame is at least one device pixel thick and scales with the ratio; e.g. 1.5 rounds
        // to 2.
        const int line = qMax(1, qRound(s));
        DirectPaintFill(this, area, kGround.rgb());
        for (const QRect& bar : {QRect(all.left(), all.top(), all.width(), line),
                                 QRect(all.left(), all.bottom() - line + 1, all.width(), line),
                                 QRect(all.left(), all.top(), line, all.height()),
                                 QRect(all.right() - line + 1, all.top(), line, all.height())})
            DirectPaintFill(this, bar & area, kFrame.rgb());
        return;
    }
    QPainter painter(this);
    painter.fillRect(event->rect(), kGround);
    painter.setPen(kFrame);
    // With the default cosmetic pen, shrinking by one keeps the one-pixel frame on the widget's
    // last row and column.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CaptureImageView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // Other buttons go to QWidget; only the left button starts a pan.
    m_pan.Begin(event->position().toPoint());
    m_dragging = true;
    setCursor(Qt::SizeAllCursor);
}

void CaptureImageView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragging)
        return QWidget::mouseMoveEvent(event);
    const QPoint delta = m_pan.Step(event->position().toPoint(), ShownSize(), size());
    if (delta.isNull())
        return;
    // Only the newly exposed strip is painted; the rest is moved on screen.
    m_picture->move(m_picture->pos() - delta);
}

void CaptureImageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        unsetCursor();
    }
    // The release is always passed on, even after it ends a drag.
    QWidget::mouseReleaseEvent(event);
}

void CaptureImageView::keyPressEvent(QKeyEvent* event)
{
    // Keys that SwallowEnterAndEsc takes stop here; all others reach QWidget.
    if (SwallowEnterAndEsc(event))
        return;
    QWidget::keyPressEvent(event);
}
