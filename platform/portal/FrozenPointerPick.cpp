#include "platform/portal/FrozenPointerPick.h"

#include "platform/PickKeys.h"
#include "platform/portal/PortalScreen.h"

#include <QGuiApplication>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRasterWindow>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace {

// The magnifier beside the pointer: 25 x 25 pixels of the picture, each
// drawn 5 x 5 (in the window's own pixels, so it keeps its size at any scale).
constexpr int kSpan = 25;
constexpr int kZoom = 5;
constexpr int kGap = 20;
constexpr int kMarkRadius = 6;

}  // namespace

class FrozenPointerPick::View : public QRasterWindow {
public:
    View(FrozenPointerPick& owner, QScreen* screen, QRect device) : m_owner(owner), m_device(device)
    {
        setScreen(screen);
        setGeometry(screen->geometry());
        setFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        setCursor(Qt::CrossCursor);
        setTitle(QStringLiteral("Huelet Pick"));
    }

    void Show(const QImage& picture)
    {
        m_picture = picture;
        showFullScreen();
        requestActivate();
    }
    void PointerMoved(QPoint screenPoint, bool marked = false)
    {
        m_pointer = screenPoint;
        m_marked = marked;
        update();
    }
    void ShowCard(const QImage& card, QPoint at)
    {
        m_card = card;
        m_cardAt = at;
        m_hasCard = true;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(QRect(QPoint(0, 0), size()), m_picture, m_device);
        const double scale = devicePixelRatio();
        if (m_hasCard) {
            if (!m_card.isNull())
                painter.drawImage(QRectF(QPointF(m_cardAt - m_device.topLeft()) / scale,
                                         QSizeF(m_card.size()) / scale),
                                  m_card);
        }
        if (!m_device.contains(m_pointer))
            return;
        const QPoint local((m_pointer - m_device.topLeft()) / scale);
        if (!m_hasCard)
            DrawLoupe(painter, local);
        if (m_marked)
            DrawMark(painter, local);
    }
    void DrawLoupe(QPainter& painter, QPoint local) const
    {
        const int side = kSpan * kZoom;
        QRect loupe(local + QPoint(kGap, kGap), QSize(side, side));
        if (loupe.right() >= width())
            loupe.moveRight(local.x() - kGap);
        if (loupe.bottom() >= height())
            loupe.moveBottom(local.y() - kGap);
        const QRect source(m_pointer - QPoint(kSpan / 2, kSpan / 2), QSize(kSpan, kSpan));
        painter.fillRect(loupe, Qt::black);
        painter.drawImage(loupe, m_picture, source);
        painter.setPen(Qt::black);
        painter.drawRect(loupe.adjusted(-1, -1, 0, 0));
        painter.setPen(Qt::white);
        painter.drawRect(loupe.adjusted(-2, -2, 1, 1));
        const QRect centre(loupe.topLeft() + QPoint(kSpan / 2 * kZoom, kSpan / 2 * kZoom),
                           QSize(kZoom, kZoom));
        painter.setPen(Qt::white);
        painter.drawRect(centre.adjusted(-1, -1, 0, 0));
    }
    // Where the keys moved the point, away from the pointer: a ring round it
    // (the picture's pixel at the point stays visible).
    static void DrawMark(QPainter& painter, QPoint local)
    {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(Qt::white, 3));
        painter.drawEllipse(local, kMarkRadius, kMarkRadius);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawEllipse(local, kMarkRadius, kMarkRadius);
    }
    bool event(QEvent* event) override
    {
        // The pointer may already be where the window appears: it enters
        // without moving.
        if (event->type() == QEvent::Enter)
            m_owner.PointerAt(ToScreen(static_cast<QEnterEvent*>(event)->position()));
        return QRasterWindow::event(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        m_owner.PointerAt(ToScreen(event->position()));
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        m_owner.PointerAt(ToScreen(event->position()));
        if (event->button() == Qt::LeftButton)
            m_owner.Finish(true);
        else if (event->button() == Qt::RightButton)
            m_owner.Finish(false);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        switch (PickKeyFromQt(event->key())) {
        case PickKey::Stop: m_owner.Finish(false); break;
        case PickKey::Pick:
            if (!event->isAutoRepeat())
                m_owner.Finish(true);
            break;
        case PickKey::None: break;
        default: m_owner.StepPoint(event->key(), event->modifiers().testFlag(Qt::ShiftModifier));
        }
    }

private:
    QPoint ToScreen(QPointF local) const
    {
        const double scale = devicePixelRatio();
        return m_device.topLeft() + QPoint(int(local.x() * scale), int(local.y() * scale));
    }

    FrozenPointerPick& m_owner;
    QRect m_device;
    QImage m_picture;
    QPoint m_pointer{-1, -1};
    QImage m_card;  // given from outside, device pixels
    QPoint m_cardAt;
    bool m_hasCard = false;
    bool m_marked = false;
};

FrozenPointerPick::FrozenPointerPick(PortalScreen& screen) : m_screen(screen) {}

FrozenPointerPick::~FrozenPointerPick() { m_screen.Hold(false); }

bool FrozenPointerPick::Start()
{
    Stop();
    m_finished = false;
    if (!m_screen.Refresh())
        return false;
    m_screen.Hold(true);
    const QImage& picture = m_screen.Picture();
    const std::vector<MonitorInfo> monitors = m_screen.Monitors();
    for (QScreen* screen : QGuiApplication::screens()) {
        // The monitor by the compositor's name for it, else by its corner.
        QRect device = picture.rect();
        if (monitors.size() > 1) {
            auto m = std::find_if(monitors.begin(), monitors.end(), [&](const MonitorInfo& info) {
                return info.name == screen->name().toStdString();
            });
            if (m == monitors.end())
                m = std::find_if(monitors.begin(), monitors.end(), [&](const MonitorInfo& info) {
                    return info.LogicalCorner() == screen->geometry().topLeft();
                });
            if (m != monitors.end())
                device = m->device;
        }
        m_views.push_back(std::make_unique<View>(*this, screen, device));
        m_views.back()->Show(picture);
    }
    return !m_views.empty();
}

void FrozenPointerPick::Stop()
{
    m_views.clear();
    m_screen.Hold(false);
}

void FrozenPointerPick::ShowCard(const QImage& card, QPoint at)
{
    for (const auto& view : m_views)
        view->ShowCard(card, at);
}

void FrozenPointerPick::PointerAt(QPoint screenPoint)
{
    m_point = screenPoint;
    for (const auto& view : m_views)
        view->PointerMoved(screenPoint);
    emit moved(screenPoint);
}

void FrozenPointerPick::StepPoint(int key, bool shift)
{
    const QPoint to = StepPickPoint(m_point, PickKeyFromQt(key), shift, m_screen.Picture().rect());
    m_point = to;
    for (const auto& view : m_views)
        view->PointerMoved(to, true);
    emit moved(to);
}

void FrozenPointerPick::Finish(bool clicked)
{
    // Clicks queued behind the one that ended the pick end nothing more.
    if (m_finished)
        return;
    m_finished = true;
    // The views go once the input event that ended the pick has been
    // handled: Qt's Wayland platform must not lose the surface under the
    // pointer in the middle of delivering its button (it aborts on a proxy
    // freed twice). Until then the picture stays held, so the slots read
    // what was shown.
    QTimer::singleShot(0, this, [this] { Stop(); });
    if (clicked)
        emit picked(m_point);
    else
        emit stopped();
}
