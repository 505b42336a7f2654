#include "capture/ui/CaptureImageView.h"
#include "controls/ui/DialogKeys.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QtMath>

CaptureImagePane::CaptureImagePane(CaptureImageView* pane) : QWidget(pane), m_pane(pane)
{
    // Every pixel is painted from the picture: nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void CaptureImagePane::paintEvent(QPaintEvent* event)
{
    if (!m_pane->HasImage())
        return;
    QPainter painter(this);
    const QRect area = event->rect();
    const double s = devicePixelRatioF();
    // Nearest neighbour from the picture's device pixels: one to one at the window's own scale.
    painter.fillRect(area, QColor(0xF0, 0xF0, 0xF0));
    painter.drawImage(QRectF(area), m_pane->Image(), QRectF(area.x() * s, area.y() * s, area.width() * s, area.height() * s));
}

CaptureImageView::CaptureImageView(QWidget* parent) : QWidget(parent), m_picture(new CaptureImagePane(this))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_picture->move(ImagePanning::kInset, ImagePanning::kInset);
}

void CaptureImageView::SetImage(const QImage& source)
{
    m_image = source;
    const QSize shown = ShownSize();
    m_picture->setGeometry(ImagePanning::kInset, ImagePanning::kInset, shown.width(), shown.height());
    m_picture->update();
}

QSize CaptureImageView::ShownSize() const
{
    const double s = devicePixelRatioF();
    return {qCeil(m_image.width() / s - 1e-9), qCeil(m_image.height() / s - 1e-9)};
}

QPoint CaptureImageView::PicturePos() const { return m_picture->pos(); }

void CaptureImageView::OnParentSize(int cx, int cy)
{
    setGeometry(0, kTop, cx, cy - kBottomSpace);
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
    QPainter painter(this);
    painter.fillRect(event->rect(), QColor(0xF0, 0xF0, 0xF0));
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CaptureImageView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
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
    QWidget::mouseReleaseEvent(event);
}

void CaptureImageView::keyPressEvent(QKeyEvent* event)
{
    if (SwallowEnterAndEsc(event))
        return;
    QWidget::keyPressEvent(event);
}
