/*
 * Builds the capture panel: a drag button for window capture, a status line, and four image
 * buttons whose hover and leave change the status text and whose clicks go to OnCommand. Region
 * and full-screen capture hide the main window, pause, take the picture and then reactivate the
 * main window before the new picture opens through CaptureImageDialog::Open, which is announced by
 * imageWindowOpened. The Zoomer and Desktop Icon buttons only emit a signal with their screen
 * rectangle. The panel can also animate an outline between either of those buttons and a window.
 */
#include "capture/ui/CapturePanel.h"

#include "capture/core/CapturePanelText.h"
#include "capture/ui/CaptureAreaDialog.h"
#include "capture/ui/CaptureImageDialog.h"
#include "capture/ui/WindowCaptureButton.h"
#include "controls/ui/AnimateOutline.h"
#include "controls/ui/DialogFont.h"
#include "controls/ui/DialogKeys.h"
#include "controls/ui/ImageButton.h"
#include "platform/ScreenAccess.h"
#include "platform/WindowSystem.h"
#include "res/Artwork.h"
#include "res/ArtworkIds.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QRandomGenerator>
#include <QScreen>

namespace {

// Each entry holds the button id, its artwork and its position in the panel.
constexpr ImageButtonPlace kButtons[] = {
    {CapturePanel::ID_USER_CUSTOM, art::kCaptureRegion, {69, 10}},
    {CapturePanel::ID_FULL_SCREEN, art::kCaptureFull, {128, 10}},
    {CapturePanel::ID_ZOOMER, art::kCaptureZoomer, {10, 104}},
    {CapturePanel::ID_DESKTOP_ICON, art::kCaptureDeskIcon, {69, 104}},
};
constexpr QPoint kDragButtonAt{10, 10};
constexpr QRect kStatusRect{10, 72, 205, 22};
constexpr QPoint kBackgroundAt{75, 18};
// The background is chosen from this table on each construction, with bounded(6) giving an index
// from 0 to 5.
constexpr QSize kPanelSize{225, 200};
// The panel picks its background at random from this table.
constexpr int kBackgrounds[6] = {art::kCaptureBack4, art::kCaptureBack1, art::kCaptureBack2,
                                 art::kCaptureBack3, art::kCaptureBack5, art::kCaptureBack6};
// Passed to AnimateOutline as its step count.
constexpr int kOutlineSteps = 20;

// The one-line status: a rounded grey box with dark grey text.
class StatusLine : public QLabel {
public:
    explicit StatusLine(QWidget* parent) : QLabel(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QColor(0xC8, 0xC8, 0xC8));
        painter.setBrush(QColor(0xF0, 0xF0, 0xF0));
        // The half-pixel inset puts the antialiased one-pixel border on pixel centres inside the
        // label.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        painter.setPen(QColor(0x5C, 0x5C, 0x5C));
        // The text is drawn by hand, so QLabel's own alignment, margins and colours have no
        // effect.
        painter.drawText(rect(), Qt::AlignVCenter | Qt::AlignLeft, text());
    }
};

}  // namespace

CapturePanel::CapturePanel(QWidget* mainWindow, QWidget* parent)
    : QWidget(parent), m_main(mainWindow), m_stripes(LoadBitmapResource(art::kStripes))
{
    setObjectName(QStringLiteral("capture"));
    setFont(DialogFont());
    resize(kPanelSize);
    m_backgroundId = kBackgrounds[QRandomGenerator::global()->bounded(6)];
    // The background is loaded at the widget's device pixel ratio; the stripes tile is loaded
    // without one.
    m_background = LoadBitmapResource(m_backgroundId, devicePixelRatioF());
    CreateControls();
}

void CapturePanel::CreateControls()
{
    m_dragButton = new WindowCaptureButton(this);
    m_dragButton->move(kDragButtonAt);
    connect(m_dragButton, &WindowCaptureButton::windowCaptureDone, this,
            &CapturePanel::OnWindowCaptureDone);
    m_status = new StatusLine(this);
    m_status->setProperty("controlId", static_cast<int>(ID_STATUS));
    m_status->setGeometry(kStatusRect);
    // The length is passed explicitly because a string_view need not end in a null character.
    m_status->setText(QString::fromLatin1(kCaptureIdleText.data(), kCaptureIdleText.size()));
    m_buttons = ImageButtonTable(kButtons, this);
    for (const ImageButtonPlace& place : kButtons) {
        ImageButton* button = m_buttons.Find(place.id);
        // Each lambda captures its own id by value, so hovering shows that button's text.
        connect(button, &ImageButton::hovered, this, [this, id = place.id] {
            const std::string_view text = CaptureHoverTextFor(id);
            m_status->setText(
                QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size())));
        });
        connect(button, &ImageButton::left, this, [this] {
            m_status->setText(
                QString::fromLatin1(kCaptureIdleText.data(), kCaptureIdleText.size()));
        });
        connect(button, &QAbstractButton::clicked, this, [this, id = place.id] { OnCommand(id); });
    }
}

ImageButton* CapturePanel::Button(int buttonId) const { return m_buttons.Find(buttonId); }

QString CapturePanel::StatusText() const { return m_status->text(); }

// Only the four image-button ids are handled; any other id, including ID_STATUS and
// ID_WINDOW_CAPTURE, returns false so that the caller can treat it as unhandled.
bool CapturePanel::OnCommand(int buttonId)
{
    switch (buttonId) {
    case ID_USER_CUSTOM: OnRegionCapture(); return true;
    case ID_FULL_SCREEN: OnFullScreenCapture(); return true;
    case ID_ZOOMER: emit zoomerRequested(ButtonScreenRect(ID_ZOOMER)); return true;
    case ID_DESKTOP_ICON: emit deskIconRequested(ButtonScreenRect(ID_DESKTOP_ICON)); return true;
    default: return false;
    }
}

void CapturePanel::HideMainForGrab()
{
    // Hiding the main window hides every tool window with it: none of ours is
    // in the picture.
    if (m_main)
        m_main->hide();
    // The pause gives the window system time to take the hidden windows off the screen before the
    // grab.
    Pause(kGrabPauseMs);
}

void CapturePanel::ShowMainAgain()
{
    if (m_main)
        Windowing().Activate(*m_main);
}

void CapturePanel::OnRegionCapture()
{
    HideMainForGrab();
    // Clearing first means a cancelled or failed region dialog leaves m_capture null.
    m_capture = QImage();
    bool taken = false;
    {
        // The scope ends the area dialog, and destroys it, before the main window returns.
        CaptureAreaDialog area;
        area.SetDestination(&m_capture);
        taken = area.exec() == QDialog::Accepted && !m_capture.isNull();
    }
    // The main window and the older tool windows come back first, so the new
    // picture opens above them.
    ShowMainAgain();
    if (taken)
        OpenImageWindow(m_capture);
}

void CapturePanel::OnFullScreenCapture()
{
    HideMainForGrab();
    // The primary monitor, in device pixels: exactly what it shows.
    m_capture = Screen().Grab(CurrentScreenLayout().Primary());
    ShowMainAgain();
    if (!m_capture.isNull())
        OpenImageWindow(m_capture);
}

void CapturePanel::OnWindowCaptureDone()
{
    if (!m_dragButton->CapturedImage().isNull())
        OpenImageWindow(m_dragButton->CapturedImage());
}

CaptureImageDialog* CapturePanel::OpenImageWindow(const QImage& image)
{
    // Nothing opens and no signal is emitted for a null image.
    if (image.isNull())
        return nullptr;
    CaptureImageDialog* window = CaptureImageDialog::Open(image, this);
    emit imageWindowOpened(window);
    return window;
}

QRect CapturePanel::ButtonScreenRect(int buttonId) const
{
    const ImageButton* button = Button(buttonId);
    // An unknown id gives an empty rectangle, which AnimateButtonOutline treats as nothing to
    // animate.
    if (!button)
        return {};
    return QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
}

void CapturePanel::AnimateButtonOutline(int buttonId, bool opening, const QRect& windowRect)
{
    const ImageButton* button = Button(buttonId);
    // Nothing is animated for an unknown or hidden button or for an empty window rectangle.
    if (!button || !button->isVisible() || windowRect.isEmpty())
        return;
    const QRect buttonRect = ButtonScreenRect(buttonId);
    if (opening)
        AnimateOutline(buttonRect, windowRect, kOutlineSteps);
    else
        AnimateOutline(windowRect, buttonRect, kOutlineSteps);
}

void CapturePanel::AnimateZoomerOutline(bool opening, const QRect& windowRect)
{
    AnimateButtonOutline(ID_ZOOMER, opening, windowRect);
}

void CapturePanel::AnimateDeskIconOutline(bool opening, const QRect& windowRect)
{
    AnimateButtonOutline(ID_DESKTOP_ICON, opening, windowRect);
}

void CapturePanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The stripes tile across the whole panel through the brush.
    if (!m_stripes.isNull())
        painter.fillRect(rect(), QBrush(m_stripes));
    // An etched edge: a dark line with a light one inside it.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    painter.setPen(QColor(0xA0, 0xA0, 0xA0));
    // The dark rectangle runs along the outer top and left edges and the white one is offset by
    // one pixel towards the bottom and right, which gives the etched look.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
    painter.setPen(Qt::white);
    painter.drawRect(r.adjusted(1, 1, 0, 0));
    if (!m_background.isNull())
        painter.drawImage(kBackgroundAt, m_background);
}

void CapturePanel::keyPressEvent(QKeyEvent* event)
{
    if (SwallowEnterAndEsc(event))
        return;
    QWidget::keyPressEvent(event);
}
