#include "app/AboutDialog.h"

#include "app/MakerPages.h"
#include "controls/ui/DialogKeys.h"
#include "platform/DesktopServices.h"
#include "res/ArtworkIds.h"

#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>

AboutDialog::AboutDialog(QWidget* parent) : MenuBarDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // String 101: never shown (the box has no caption), but it names the
    // window to the window manager and to tools.
    setWindowTitle(QStringLiteral("About Huelet"));
    MenuBar()->hide();
    SetUpControls();
}

QRect AboutDialog::PlaceIn(const QRect& workArea)
{
    // The template's size is its client area; the thin border adds a pixel
    // on each side.
    const int width = kTemplateWidth + 2;
    const int height = kTemplateHeight + 2;
    const QPoint topLeft(workArea.x() + (workArea.width() - width) / 2,
                         workArea.y() + (workArea.height() - height) / 2);
    return QRect(topLeft, QSize(kWindowWidth, kWindowHeight));
}

QString AboutDialog::BlogAddress() { return MakerPageAddress(QStringLiteral(HUELET_BLOG_URL)); }

void AboutDialog::SetUpControls()
{
    const QRect place = PlaceIn(GetWorkArea());
    setFixedSize(place.size());
    move(place.topLeft());
    ClientArea()->setGeometry(1, 1, kPictureWidth, kPictureHeight);
    m_picture.Load(art::kAboutPicture, "jpg", devicePixelRatioF());
}

void AboutDialog::showEvent(QShowEvent* event)
{
    MenuBarDialog::showEvent(event);
    // The box comes to the foreground when shown, as its template asks.
    raise();
    activateWindow();
}

void AboutDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    m_picture.Draw(&painter, 1, 1, kPictureWidth, kPictureHeight);
}

void AboutDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // The whole window is its caption: a press starts moving it, and the
        // release, after a drag or none, closes it.
        m_dragging = true;
        // The point under the mouse, from the event itself: the window's
        // position as Qt knows it may still lag behind the window manager.
        m_grabOffset = event->position().toPoint();
    } else if (event->button() == Qt::RightButton) {
        const QString address = BlogAddress();
        OpenAddress(address);
        emit blogOpened(address);
        PostClose();
    }
    event->accept();
}

void AboutDialog::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        move(event->globalPosition().toPoint() - m_grabOffset);
    event->accept();
}

void AboutDialog::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        PostClose();
    }
    event->accept();
}

void AboutDialog::keyPressEvent(QKeyEvent* event)
{
    if (SwallowEnterAndEsc(event))
        return;  // dialogs never close on Enter or Esc
    MenuBarDialog::keyPressEvent(event);
}

void AboutDialog::PostClose()
{
    QMetaObject::invokeMethod(
        this, [this] { reject(); }, Qt::QueuedConnection);
}

void AboutDialog::done(int result)
{
    MenuBarDialog::done(result);
    m_picture.Free();
}
