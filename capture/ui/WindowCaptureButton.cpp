#include "capture/ui/WindowCaptureButton.h"

#include "capture/ui/CaptureMessage.h"
#include "platform/DesktopPointerPick.h"
#include "platform/ScreenAccess.h"
#include "res/Artwork.h"
#include "res/ArtworkIds.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <functional>

namespace {
constexpr int kNormalPicture = art::kWindowIdle;
constexpr int kDragPicture = art::kWindowDrag;
constexpr int kDragCursor = art::kWindowCaptureCursor;
constexpr int kMinimisePauseMs = 250;
}  // namespace

// Holds the pointer grab for the drag. The grab must outlive the main window
// being minimised, and an X pointer grab ends when its window is unmapped, so
// it lives on a tiny window of its own off the screen.
class DragTracker : public QWidget {
public:
    DragTracker(std::function<void(QPointF)> moved, std::function<void()> released)
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint),
          m_moved(std::move(moved)),
          m_released(std::move(released))
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setGeometry(-10, -10, 1, 1);
    }

    void Start(const QCursor& cursor)
    {
        m_cursor = cursor;
        setGeometry(-10, -10, 1, 1);
        show();
        grabMouse(cursor);
    }
    // Takes the grab again (it may have failed while the window was not yet
    // mapped, or gone with the main window's press).
    void Regrab()
    {
        if (isVisible() && QWidget::mouseGrabber() != this)
            grabMouse(m_cursor);
    }
    void Stop()
    {
        releaseMouse();
        hide();
    }

protected:
    void mouseMoveEvent(QMouseEvent* event) override { m_moved(event->globalPosition()); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            m_released();
    }

private:
    std::function<void(QPointF)> m_moved;
    std::function<void()> m_released;
    QCursor m_cursor;
};

WindowCaptureButton::WindowCaptureButton(QWidget* parent)
    : QWidget(parent),
      m_normal(LoadBitmapResource(kNormalPicture, devicePixelRatioF())),
      m_drag(LoadBitmapResource(kDragPicture, devicePixelRatioF()))
{
    setProperty("controlId", 1033);
    resize(52, 52);
    setCursor(Qt::PointingHandCursor);
}

WindowCaptureButton::~WindowCaptureButton() { delete m_tracker; }

void WindowCaptureButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, m_dragging ? m_drag : m_normal);
}

void WindowCaptureButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        BeginDrag();
    QWidget::mousePressEvent(event);
}

// Until the tracker holds the pointer, the press's own grab brings the drag here.
void WindowCaptureButton::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging && !m_byOverlay)
        DragTo(event->globalPosition());
    QWidget::mouseMoveEvent(event);
}

void WindowCaptureButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_dragging && !m_byOverlay && event->button() == Qt::LeftButton)
        EndDrag();
    QWidget::mouseReleaseEvent(event);
}

void WindowCaptureButton::BeginDrag()
{
    if (const std::string problem = Screen().WindowPlacesProblem(); !problem.empty()) {
        QString text = QString::fromStdString(problem) + QLatin1Char('.');
        text[0] = text[0].toUpper();
        ShowCaptureMessage(this, text, QStringLiteral("Windows Capture Tool"),
                           QMessageBox::Information);
        return;
    }
    m_target = 0;
    m_targetRect = {};
    emit windowCaptureBegin();
    m_dragging = true;
    m_mainMinimised = false;
    update();
    m_byOverlay = StartOverlay();
    if (m_byOverlay)
        return;
    if (!m_tracker)
        m_tracker = new DragTracker([this](QPointF p) { DragTo(p); }, [this] { EndDrag(); });
    m_tracker->Start(LoadCursorResource(kDragCursor));
}

bool WindowCaptureButton::StartOverlay()
{
    if (!m_overlayChecked) {
        m_overlayChecked = true;
        m_overlay = Screen().MakePointerPick();
        if (m_overlay) {
            connect(m_overlay.get(), &DesktopPointerPick::moved, this,
                    &WindowCaptureButton::OverlayAt);
            connect(m_overlay.get(), &DesktopPointerPick::picked, this, [this](QPoint point) {
                OverlayAt(point);
                // The copy is taken while the see-through overlay still hides
                // the pointer; the message that no window was hit waits until
                // the overlay, holding pointer and keyboard, is gone.
                if (m_target)
                    EndDrag();
                else
                    QTimer::singleShot(0, this, [this] { EndDrag(); });
            });
            connect(m_overlay.get(), &DesktopPointerPick::stopped, this, [this] {
                SetTarget(0, {});
                m_captured = QImage();  // nothing taken: the last capture must not open again
                m_dragging = false;
                update();
                emit windowCaptureEnd();
                emit windowCaptureDone();
            });
        }
    }
    return m_overlay && m_overlay->Start();
}

// The overlay hands over device pixels of the desktop; our own windows are
// looked through by the platform there.
void WindowCaptureButton::OverlayAt(QPoint screenPoint)
{
    if (!m_dragging)
        return;
    const auto under = Screen().WindowAt(screenPoint, {window()->winId()});
    if (!under)
        SetTarget(0, {});
    else if (under->id != m_target)
        SetTarget(under->id, under->rect);
}

void WindowCaptureButton::SetTarget(WId id, const QRect& rect)
{
    if (m_target)
        Screen().InvertOutline(m_targetRect, kFrameWidth);  // drawn twice: gone
    m_target = id;
    m_targetRect = rect;
    if (m_target)
        Screen().InvertOutline(m_targetRect, kFrameWidth);
    Screen().Flush();
}

void WindowCaptureButton::DragTo(QPointF global)
{
    if (!m_dragging)
        return;
    QWidget* main = window();
    if (!m_mainMinimised && !main->frameGeometry().contains(global.toPoint())) {
        main->showMinimized();
        Pause(kMinimisePauseMs);
        m_mainMinimised = true;
        if (m_tracker)
            m_tracker->Regrab();
    }
    if (!m_mainMinimised)
        return;
    QList<WId> ignore{main->winId()};
    if (m_tracker)
        ignore.append(m_tracker->winId());
    // Window rectangles, the outline and the copy are all in device pixels.
    const auto under = Screen().WindowAt(DevicePoint(global), ignore);
    if (under && under->id != m_target)
        SetTarget(under->id, under->rect);
}

void WindowCaptureButton::EndDrag()
{
    if (!m_dragging)
        return;
    if (m_tracker)
        m_tracker->Stop();
    const QRect target = m_target ? m_targetRect : QRect();
    SetTarget(0, {});  // the frame goes before the copy, so it never shows in it
    m_dragging = false;
    update();
    m_captured = QImage();
    emit windowCaptureEnd();
    if (!target.isEmpty()) {
        m_captured = Screen().Grab(target);
    } else {
        ShowCaptureMessage(this, QStringLiteral("Error selected window."),
                           QStringLiteral("Windows Capture Tool"), QMessageBox::Information);
    }
    window()->showNormal();
    emit windowCaptureDone();
}
