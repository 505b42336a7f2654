#include "color/ui/ZoomerDialog.h"

#include "color/core/ZoomerRules.h"
#include "controls/ui/AnimateOutline.h"
#include "controls/ui/DialogKeys.h"
#include "platform/DesktopServices.h"
#include "platform/PopupMenu.h"
#include "platform/ScreenAccess.h"
#include "res/Artwork.h"
#include "res/ArtworkIds.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <array>
#include <iterator>
#include <span>

namespace {

using K = MenuEntryKind;

// The menu bar: the Zoom and Speed popups, each from its table of items.
constexpr std::size_t kZoomerMenuSize =
    2 * 2 + std::size(kZoomItems) + std::size(kSpeedItems) +
    std::count_if(std::begin(kSpeedItems), std::end(kSpeedItems),
                  [](const ZoomerItem& item) { return item.lineAbove; }) +
    std::count_if(std::begin(kZoomItems), std::end(kZoomItems),
                  [](const ZoomerItem& item) { return item.lineAbove; });

constexpr std::array<MenuEntry, kZoomerMenuSize> MakeZoomerMenu()
{
    std::array<MenuEntry, kZoomerMenuSize> menu{};
    std::size_t n = 0;
    const auto popup = [&](const char* title, std::span<const ZoomerItem> items) {
        menu[n++] = {K::Submenu, 0, title};
        for (const ZoomerItem& item : items) {
            if (item.lineAbove)
                menu[n++] = {K::Separator};
            menu[n++] = {K::Item, item.id, item.text, MenuCheck::Check};
        }
        menu[n++] = {K::EndSubmenu};
    };
    popup("Zoom", kZoomItems);
    popup("Speed", kSpeedItems);
    return menu;
}
constexpr auto kZoomerMenu = MakeZoomerMenu();

constexpr int kOutlineSteps = 20;

QMargins FrameMargins(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

}  // namespace

ZoomerDialog::ZoomerDialog(ZoomerToggle& toggle, QWidget* owner, const QRect& buttonRect)
    : QDialog(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                         Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_toggle(toggle),
      m_owner(owner),
      m_buttonInOwner(owner ? buttonRect.translated(-owner->mapToGlobal(QPoint(0, 0))) : buttonRect)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle(QStringLiteral("Zoomer"));
    setWindowIcon(LoadIconResource(art::kZoomerIcon));
    resize(kTemplateClient);
    BuildMenuBar();
    // Where the pointer cannot be followed, the view starts at the primary
    // monitor's centre and says how to aim it.
    m_aim = ZoomerAim(Screen().TellsPointer(), CurrentScreenLayout().Primary().center());
    Screen().WantLiveView(true);  // where the desktop streams the screen on request
    UpdateHint();
    connect(&m_timer, &QTimer::timeout, this, [this] {
        OnTick(m_aim.Point(m_aim.FollowsPointer() ? Screen().PointerPosition() : QPoint()));
    });
    m_toggle.m_window = this;
}

ZoomerDialog::~ZoomerDialog()
{
    // Kept for the run: the next zoomer opens here when it still fits.
    m_toggle.m_settings.savedRect = frameGeometry();
    m_toggle.Closed(this);
    Screen().WantLiveView(false);
}

void ZoomerDialog::UpdateHint()
{
    // An aimed zoomer's note says whether its view is live, which may change while open.
    const QString hint = QString::fromStdString(ZoomerAimHint(Screen().StillPictureNote()));
    if (!m_aim.FollowsPointer() && hint != m_hint)
        setToolTip(m_hint = hint);
}

void ZoomerDialog::BuildMenuBar()
{
    m_menuBar = NewMenuBar(this);
    AddMenuItems(m_menuBar, kZoomerMenu);
    for (QAction* top : m_menuBar->actions())
        if (const QMenu* popup = top->menu())
            for (QAction* item : popup->actions())
                if (const int id = MenuActionId(item))
                    connect(item, &QAction::triggered, this, [this, id] { OnCommand(id); });
    m_menuBar->hide();
}

QRect ZoomerDialog::InitDialog()
{
    const ZoomerSettings& settings = m_toggle.Settings();
    QMargins margins = m_toggle.m_frameMargins;
    if (margins.isNull() && m_owner && m_owner->window()->isVisible())
        margins = FrameMargins(m_owner->window());
    const QSize frameSize = kTemplateClient.grownBy(margins);
    const ZoomerPlacement place = PlaceZoomer(settings.savedRect, frameSize, GetWorkArea());
    // move() places the frame; resize() sizes what is inside it.
    move(place.frame.topLeft());
    resize(place.keepsSavedSize ? place.frame.size().shrunkBy(margins) : kTemplateClient);
    m_guessedMargins = margins;
    m_placePending = !place.keepsSavedSize;
    m_timer.start(settings.period);
    return place.frame;
}

void ZoomerDialog::FinishPlacement()
{
    // The default place depends on the frame's size, which is only known once
    // the window manager has framed the window; a wrong guess is put right once.
    if (!m_placePending || !isVisible() || frameGeometry() == geometry())
        return;
    m_placePending = false;
    if (size() != kTemplateClient)  // sized by someone since: theirs to place
        return;
    const QMargins margins = FrameMargins(this);
    if (margins == m_guessedMargins)
        return;
    move(PlaceZoomer(m_toggle.Settings().savedRect, kTemplateClient.grownBy(margins), GetWorkArea())
             .frame.topLeft());
}

QRect ZoomerDialog::ClientRect() const
{
    const int top = m_menuShown ? m_menuBar->height() : 0;
    return QRect(0, top, width(), std::max(0, height() - top));
}

void ZoomerDialog::OnTick(QPoint cursor)
{
    ++m_ticks;
    FinishPlacement();
    const ZoomerSettings& settings = m_toggle.Settings();
    const QRect client = ClientRect();
    // The client area in device pixels: at any scale the zoomer shows each
    // screen pixel `factor` screen pixels wide.
    const double dpr = devicePixelRatioF();
    const QSize deviceClient = client.size() * dpr;
    if (!m_aim.TickDraws(cursor, m_lastCursor, settings.period))
        return;
    m_lastCursor = cursor;
    // A popup of the bar may reach past the window; the bar stays while it is open.
    // An aimed zoomer knows the pointer only over its own window.
    const QPointF logical = CurrentScreenLayout().ToLogical(cursor);
    const bool inWindow =
        (m_aim.FollowsPointer()
             ? frameGeometry().contains(QPoint(qFloor(logical.x()), qFloor(logical.y())))
             : underMouse()) ||
        MenuPopupOpen();
    switch (ZoomerMenuBarChange(inWindow, m_menuShown)) {
    case MenuBarChange::Attach: SetMenuShown(true); break;
    case MenuBarChange::Detach: SetMenuShown(false); break;
    case MenuBarChange::None: break;
    }
    // The client size from before the bar came or went: the source follows
    // the new client area from the next tick on.
    // Until it is aimed, an aimed zoomer's view only says how to aim it (and
    // a desktop of still pictures is not asked for one yet).
    UpdateHint();
    if (m_aim.ShowsHint() && !m_aim.IsAiming()) {
        update(ClientRect());
        return;
    }
    m_source = ZoomerSourceRect(cursor, deviceClient, settings.factor, Screen().Size());
    const QImage grabbed = Screen().Grab(m_source);
    if (m_picture.size() != deviceClient)
        m_picture = QImage(deviceClient, QImage::Format_RGB32);
    StretchNearest(grabbed, m_picture);
    m_picture.setDevicePixelRatio(dpr);
    update(ClientRect());
}

bool ZoomerDialog::MenuPopupOpen() const
{
    const QWidget* popup = QApplication::activePopupWidget();
    return popup && popup->parentWidget() == m_menuBar;
}

void ZoomerDialog::SetMenuShown(bool shown)
{
    m_menuShown = shown;
    if (shown) {
        m_menuBar->setGeometry(0, 0, width(), m_menuBar->sizeHint().height());
        CheckMenuItems();
        m_menuBar->show();
    } else {
        m_menuBar->hide();
    }
    update();
}

void ZoomerDialog::CheckMenuItems()
{
    const ZoomerSettings& settings = m_toggle.Settings();
    for (QAction* top : m_menuBar->actions())
        if (top->menu())
            for (QAction* item : top->menu()->actions())
                if (const int id = MenuActionId(item))
                    item->setChecked(IsZoomerItemChecked(settings, id));
}

void ZoomerDialog::OnCommand(int id)
{
    ZoomerSettings& settings = m_toggle.Settings();
    if (!ApplyZoomerCommand(settings, id))
        return;
    CheckMenuItems();
    if (FindSpeedItem(id)) {
        m_timer.stop();
        m_timer.start(settings.period);
    }
}

void ZoomerDialog::AnimateZoomerOutline(bool opening)
{
    if (!m_owner || !m_owner->isVisible())
        return;
    const QRect button = m_buttonInOwner.translated(m_owner->mapToGlobal(QPoint(0, 0)));
    QRect window = frameGeometry();
    if (!isVisible())  // not framed yet: the frame it is going to get
        window = geometry().marginsAdded(m_guessedMargins);
    if (opening)
        AnimateOutline(button, window, kOutlineSteps);
    else
        AnimateOutline(window, button, kOutlineSteps);
}

void ZoomerDialog::DestroyWindow()
{
    m_animateOnClose = false;
    close();
}

void ZoomerDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter and Esc never close the zoomer.
    if (SwallowEnterAndEsc(event))
        return;
    QDialog::keyPressEvent(event);
}

void ZoomerDialog::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_aim.AimsOnClick() &&
        ClientRect().contains(event->position().toPoint()))
        StartAiming();
    else
        QDialog::mousePressEvent(event);
}

// The overlay that follows the pointer over the whole desktop (as a pick's)
// aims the view while it moves; its click fixes the point.
void ZoomerDialog::StartAiming()
{
    std::unique_ptr<DesktopPointerPick> overlay = Screen().MakePointerPick();
    if (!overlay)
        return;
    connect(overlay.get(), &DesktopPointerPick::moved, this,
            [this](QPoint point) { m_aim.AimAt(point, false); });
    connect(overlay.get(), &DesktopPointerPick::picked, this, [this](QPoint point) {
        m_aim.AimAt(point, true);
        EndAiming();
    });
    connect(overlay.get(), &DesktopPointerPick::stopped, this, [this] {
        m_aim.CancelAiming();
        EndAiming();
    });
    m_aim.StartAiming();
    if (!overlay->Start()) {
        m_aim.CancelAiming();
        return;
    }
    m_overlay = std::move(overlay);
}

void ZoomerDialog::EndAiming()
{
    // Called from the overlay's own signal: it goes once that has returned.
    if (m_overlay)
        m_overlay.release()->deleteLater();
    update();
}

void ZoomerDialog::closeEvent(QCloseEvent* event)
{
    m_timer.stop();
    if (m_overlay)
        m_overlay->Stop();
    // Measured while the window is still framed: hidden, it may have no frame.
    if (isVisible())
        m_toggle.m_frameMargins = FrameMargins(this);
    if (m_animateOnClose)
        AnimateZoomerOutline(false);
    event->accept();
    // Closed for everyone from now on, though the object goes a little later.
    m_toggle.Closed(this);
}

void ZoomerDialog::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect client = ClientRect();
    painter.fillRect(client, Qt::black);
    painter.drawImage(client.topLeft(), m_picture);
    if (m_aim.ShowsHint() && !m_aim.IsAiming()) {
        const QRect box = client.adjusted(4, 4, -4, -4);
        QRect text = painter.boundingRect(box, Qt::AlignCenter | Qt::TextWordWrap, m_hint);
        painter.fillRect(text.adjusted(-3, -2, 3, 2), QColor(255, 255, 225));
        painter.setPen(Qt::black);
        painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, m_hint);
    }
}

void ZoomerDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (m_menuShown)
        m_menuBar->setGeometry(0, 0, width(), m_menuBar->sizeHint().height());
}

void ZoomerToggle::Closed(ZoomerDialog* window)
{
    if (m_window == window) {
        m_window = nullptr;
        m_open = false;
        if (m_openChanged)
            m_openChanged();
    }
}

void ZoomerToggle::Toggle(QWidget* owner, const QRect& buttonRect)
{
    if (m_open && m_window) {
        ZoomerDialog* zoomer = m_window;
        zoomer->AnimateZoomerOutline(false);
        zoomer->DestroyWindow();
        return;
    }
    auto* zoomer = new ZoomerDialog(*this, owner, buttonRect);
    zoomer->InitDialog();
    zoomer->AnimateZoomerOutline(true);
    zoomer->show();
    m_open = true;
    if (m_openChanged)
        m_openChanged();
}
