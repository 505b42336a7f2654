#include "color/ui/PickTarget.h"

#include "color/core/SampleArea.h"
#include "platform/DesktopPointerPick.h"
#include "platform/PickKeys.h"
#include "platform/PopupMenu.h"
#include "platform/ScreenAccess.h"
#include "platform/WindowSystem.h"
#include "res/Artwork.h"
#include "res/ArtworkIds.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <string>
#include <vector>

namespace {

constexpr int kPickCursor = art::kEyedropperCursor;

constexpr MenuEntry kColorpickMenu[] = {
    {MenuEntryKind::Item, PickTarget::kStopPick, "Stop Pick"},
    {MenuEntryKind::Item, PickTarget::kContinuePick, "Continue Pick"},
};

// The design's items, then the sample sizes when the pick offers them.
std::vector<MenuEntry> ColorpickMenu(bool sampleSizes)
{
    std::vector<MenuEntry> entries(std::begin(kColorpickMenu), std::end(kColorpickMenu));
    if (!sampleSizes)
        return entries;
    entries.push_back({MenuEntryKind::Separator});
    for (const SampleSizeEntry& size : kSampleSizes)
        entries.push_back({MenuEntryKind::Item, PickTarget::kSampleSizeBase + size.size, size.text,
                           MenuCheck::Radio});
    return entries;
}

}  // namespace

PickTarget::PickTarget(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint |
                          Qt::WindowStaysOnTopHint),
      m_cursor(LoadCursorResource(kPickCursor))
{
    setWindowTitle(QStringLiteral("DesktopPicker"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
    setCursor(m_cursor);
    // Off the screen: only the grab makes it receive input.
    setGeometry(-10, -10, 1, 1);
}

PickTarget::~PickTarget() = default;

bool PickTarget::StartOverlay()
{
    if (!m_overlayChecked) {
        m_overlayChecked = true;
        m_overlay = Screen().MakePointerPick();
        if (m_overlay) {
            connect(m_overlay.get(), &DesktopPointerPick::moved, this, [this](QPoint point) {
                m_point = point;
                emit pickPoint(point);
            });
            connect(m_overlay.get(), &DesktopPointerPick::picked, this, [this](QPoint point) {
                m_overlayPicking = false;
                emit picked(point);
            });
            connect(m_overlay.get(), &DesktopPointerPick::stopped, this, [this] {
                m_overlayPicking = false;
                emit stopped();
            });
        }
    }
    m_overlayPicking = m_overlay && m_overlay->Start();
    return m_overlayPicking;
}

void PickTarget::StartPick()
{
    if (StartOverlay())
        return;
    if (m_overlay) {
        // A Wayland desktop without the overlay protocol: a window of ours
        // gets no pointer outside itself there, so the pick ends at once
        // and says why rather than waiting for a click that never comes.
        const std::string problem = Screen().Problem();
        qWarning("huelet: %s", problem.empty()
                                   ? "this desktop lets no program follow the pointer over it"
                                   : problem.c_str());
        QTimer::singleShot(0, this, [this] { emit stopped(); });
        return;
    }
    setGeometry(-10, -10, 1, 1);
    m_point = Screen().PointerPosition();
    show();
    raise();
    Grab();
}

void PickTarget::Grab()
{
    Windowing().GrabPointer(*this, m_cursor);
    grabKeyboard();
}

void PickTarget::mouseMoveEvent(QMouseEvent* event)
{
    m_point = DevicePoint(event->globalPosition());
    emit pickPoint(m_point);
    QWidget::mouseMoveEvent(event);
}

void PickTarget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_point = DevicePoint(event->globalPosition());
        const QPoint point = m_point;
        hide();
        emit picked(point);
    } else if (event->button() == Qt::RightButton) {
        ShowContextMenu(event->globalPosition().toPoint());
    }
    event->accept();
}

void PickTarget::ShowContextMenu(QPoint screenPoint)
{
    // Not modal: the pick must not stall the rest of the program's events.
    MenuState state;
    state.checked = [this](int id) { return id == kSampleSizeBase + m_sampleSize; };
    QMenu* menu = BuildPopupMenu(ColorpickMenu(m_sampleSize > 0), state, this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction* action : menu->actions())
        if (MenuActionId(action) == kStopPick)
            menu->setActiveAction(action);
    connect(menu, &QMenu::triggered, this, [this](QAction* action) {
        const int id = MenuActionId(action);
        if (id == kStopPick)
            StopPick();
        else if (m_sampleSize > 0 && IsSampleSize(id - kSampleSizeBase)) {
            m_sampleSize = id - kSampleSizeBase;
            emit sampleSizeChosen(m_sampleSize);
        }
    });
    // The menu took the pointer while it was open: take it back once it is gone.
    connect(menu, &QMenu::aboutToHide, this, [this] {
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                Grab();
        });
    });
    menu->popup(screenPoint);
}

void PickTarget::StopPick()
{
    hide();
    emit stopped();
}

// The keyboard is grabbed while picking: the arrows move the point a device
// pixel at a time (for an anti-aliased edge, a trackpad, an unsteady hand),
// Return or Space picks it, Esc is the way out without a mouse.
void PickTarget::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    switch (PickKeyFromQt(event->key())) {
    case PickKey::Stop: StopPick(); break;
    case PickKey::Pick:
        if (!event->isAutoRepeat()) {
            // The point may not have moved since the pick began: it is read
            // as a move would read it before it is picked.
            const QPoint point = m_point;
            emit pickPoint(point);
            hide();
            emit picked(point);
        }
        break;
    case PickKey::None: break;
    default: StepPoint(event);
    }
}

void PickTarget::StepPoint(QKeyEvent* event)
{
    const QRect desktop(QPoint(0, 0), Screen().Size());
    const QPoint to = StepPickPoint(m_point, PickKeyFromQt(event->key()),
                                    event->modifiers().testFlag(Qt::ShiftModifier), desktop);
    if (to == m_point)
        return;
    m_point = to;
    // The pointer goes along, so a click after the keys picks the same point;
    // the move it makes reports this point again.
    Screen().MovePointer(to);
    emit pickPoint(to);
}

void PickTarget::closeEvent(QCloseEvent* event)
{
    // A close from outside (Alt+F4, the window manager) does not end a pick;
    // the program ending does, or it would never end while a pick is on.
    if (event->spontaneous())
        event->ignore();
    else
        QWidget::closeEvent(event);
}

void PickTarget::hideEvent(QHideEvent* event)
{
    releaseKeyboard();
    if (Windowing().PointerGrabber() == this)
        Windowing().ReleasePointer();
    QWidget::hideEvent(event);
}
