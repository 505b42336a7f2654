/*
 * A picture button whose three pixmaps (normal, hover, pressed) are cut from one strip; paintEvent
 * picks one from the down and hover state. Mouse events track hover through SetHover. m_pressed
 * records that the press began here, so a release outside, or after the pointer left, gives no
 * clicked(). Keys go through the shared IsActivationKey test, so Space, Return and Enter click it.
 */
#include "controls/ui/ImageButton.h"

#include "res/Artwork.h"
#include "res/ArtworkTable.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace {

QRgb FromColorRef(std::uint32_t colorRef)
{
    // A colour reference holds red in the low byte and blue in the third: 0x00FF0000 becomes
    // qRgb(0, 0, 255).
    return qRgb(static_cast<int>(colorRef & 0xFF), static_cast<int>((colorRef >> 8) & 0xFF),
                static_cast<int>((colorRef >> 16) & 0xFF));
}

}  // namespace

ImageButton::ImageButton(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Reached by Tab, not taken by a click: a click leaves the focus where
    // the user is typing.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_Hover);
    setMouseTracking(true);
}

bool ImageButton::SetImageStrip(const QImage& strip, QSize imageSize, std::uint32_t maskColor)
{
    return SetMaskedStrip(strip, imageSize, FromColorRef(maskColor));
}

bool ImageButton::SetMaskedStrip(const QImage& strip, QSize imageSize, QRgb mask)
{
    if (strip.isNull() || imageSize.isEmpty())
        return false;
    // Without a mask, the pixels stay as they are and are only converted to ARGB32.
    const QImage masked = mask == kNoMask ? strip.convertToFormat(QImage::Format_ARGB32)
                                          : ApplyMaskColor(strip, mask);
    const double scale = strip.devicePixelRatio();
    // Cells are cut in device pixels: a 16 x 16 image from a strip with ratio 2 is cut 32 x 32,
    // with the second cell starting at x 32.
    const QSize size(qRound(imageSize.width() * scale), qRound(imageSize.height() * scale));
    for (int i = 0; i < 3; ++i) {
        // A strip with fewer images leaves the missing ones empty.
        const QRect cell(i * size.width(), 0, size.width(), size.height());
        QPixmap image =
            masked.rect().contains(cell) ? QPixmap::fromImage(masked.copy(cell)) : QPixmap();
        // Setting the ratio back makes each pixmap draw at its logical size.
        image.setDevicePixelRatio(scale);
        m_images[static_cast<std::size_t>(i)] = image;
    }
    m_hasImages = true;
    update();
    return true;
}

bool ImageButton::LoadArtwork(int bitmapId)
{
    const ArtworkEntry* entry = FindArtwork(bitmapId, ArtKind::Bitmap);
    if (!entry)
        return false;
    const QSize imageSize(entry->imageWidth, entry->height);
    // The variant drawn for this screen's scale: crisp at 200 % as at 100 %.
    if (!SetMaskedStrip(LoadBitmapResource(bitmapId, devicePixelRatioF()), imageSize, entry->mask))
        return false;
    // The logical size, so the widget matches one image at any scale.
    resize(imageSize);
    return true;
}

void ImageButton::SetTipText(const QString& text) { setToolTip(text); }

int ImageButton::ImageIndex() const
{
    if (isDown())
        return 2;
    return m_hover ? 1 : 0;
}

QSize ImageButton::sizeHint() const
{
    // The 18 x 20 default applies only before any images are set.
    return m_hasImages ? m_images[0].deviceIndependentSize().toSize() : QSize(18, 20);
}

void ImageButton::paintEvent(QPaintEvent*)
{
    if (!m_hasImages)
        return;  // no images: the dialog's background stays visible
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_images[static_cast<std::size_t>(ImageIndex())]);
}

void ImageButton::SetHover(bool hover)
{
    if (m_hover == hover)
        return;
    m_hover = hover;
    // repaint, not update, so the new image is drawn before the handlers of hovered() or left()
    // run.
    repaint();
    if (hover) {
        emit hovered();
    } else {
        emit left();
        QToolTip::hideText();
    }
}

void ImageButton::enterEvent(QEnterEvent*) { SetHover(true); }

void ImageButton::leaveEvent(QEvent*) { SetHover(false); }

void ImageButton::mousePressEvent(QMouseEvent* event)
{
    // Other mouse buttons are ignored, so they pass on to the parent.
    if (event->button() != Qt::LeftButton)
        return event->ignore();
    m_pressed = true;
    setDown(true);
}

void ImageButton::mouseDoubleClickEvent(QMouseEvent* event) { mousePressEvent(event); }

void ImageButton::mouseMoveEvent(QMouseEvent* event)
{
    // While pressed the button holds the mouse, so leaving shows up here.
    const bool inside = rect().contains(event->position().toPoint());
    SetHover(inside);
    if (m_pressed)
        setDown(inside);
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return event->ignore();
    const bool wasPressed = m_pressed;
    m_pressed = false;
    setDown(false);
    // A command needs a press that began here, the hover flag still set and the release point
    // inside.
    if (wasPressed && m_hover && rect().contains(event->position().toPoint()))
        emit clicked();
}

// Space, Return or Enter on the focused button gives its command, as a click
// does; every other key goes on to the window.
void ImageButton::keyPressEvent(QKeyEvent* event)
{
    if (!IsActivationKey(event->key()))
        return event->ignore();
    // Auto-repeat of a held key is accepted but gives no further clicks.
    if (!event->isAutoRepeat())
        click();
    event->accept();
}

void ImageButton::keyReleaseEvent(QKeyEvent* event)
{
    // Releases of the activation keys are accepted to match their presses; all other keys go on.
    if (!IsActivationKey(event->key()))
        return event->ignore();
    event->accept();
}

bool ImageButton::IsActivationKey(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}
