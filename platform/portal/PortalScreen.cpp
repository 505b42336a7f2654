#include "platform/portal/PortalScreen.h"

#include "platform/portal/FrozenPointerPick.h"
#include "platform/portal/PortalPicture.h"
#include "platform/wayland/FullScreenPlacement.h"
#include "platform/wayland/WaylandDisplay.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cstdio>

namespace {

// Reads closer together than this share one picture: a portal screenshot
// takes a good part of a second, and a capture asks for the size, the
// monitors and the pixels one after another.
constexpr qint64 kFreshMs = 1500;

}  // namespace

PortalScreen::PortalScreen(Shooter take, LiveStarter startLive, OutputLister outputs)
    : m_take(std::move(take)), m_startLive(std::move(startLive)), m_outputs(std::move(outputs))
{}

std::vector<MonitorInfo> PortalScreen::CompositorOutputs()
{
    // A connection of its own each time: outputs come and go between pictures.
    const std::shared_ptr<wayland::Connection> connection = wayland::Connection::Shared();
    return connection->IsOpen() ? connection->Monitors() : std::vector<MonitorInfo>();
}

ScreenLayout PortalScreen::DeviceLayout()
{
    const QSize size = Size();
    if (!m_monitors.empty())
        return ScreenLayout(m_monitors, QRect(QPoint(0, 0), size));
    return CurrentScreenLayout();
}

std::unique_ptr<DesktopPointerPick> PortalScreen::MakePointerPick()
{
    return std::make_unique<FrozenPointerPick>(*this);
}

void PortalScreen::PlaceOverDesktop(QWidget& window, const QRect& logical)
{
    PlaceFullScreen(window, logical, QGuiApplication::screens().size() > 1);
}

std::string PortalScreen::StillPictureNote() const
{
    if (!LiveFrame().isNull())
        return "the view is live, from the desktop's screen cast";
    return "this desktop gives programs still pictures of the screen only: the view is taken anew "
           "every " +
           QString::number(kFreshMs / 1000.0).toStdString() + " s";
}

void PortalScreen::WantLiveView(bool wanted)
{
    if (!wanted) {
        m_live.reset();  // closes the screen cast
        m_liveSaid = 0;
    } else if (!m_live && m_startLive) {
        m_live = m_startLive();
    }
}

QImage PortalScreen::LiveFrame() const
{
    if (!m_live)
        return {};
    QImage frame = m_live->Newest();
    // A stream of one monitor of several would put everything out of place.
    if (frame.isNull() || (m_desktop.isValid() && frame.size() != m_desktop))
        return {};
    return frame;
}

void PortalScreen::SayLiveState()
{
    // Once each way, for whoever runs the program from a terminal.
    if (!m_live)
        return;
    if (m_liveSaid <= 0 && !LiveFrame().isNull()) {
        const QImage frame = m_live->Newest();
        std::fprintf(stderr, "huelet: the zoomer's view is live (screen cast of %dx%d)\n",
                     frame.width(), frame.height());
        m_liveSaid = 1;
    } else if (m_liveSaid == 0) {
        std::string why = m_live->Problem();
        if (why.empty() && !m_live->Newest().isNull())
            why = "the screen cast shows one monitor, not the whole desktop";
        if (!why.empty()) {
            std::fprintf(stderr, "huelet: no live view (%s); still pictures instead\n",
                         why.c_str());
            m_liveSaid = -1;
        }
    }
}

bool PortalScreen::Refresh()
{
    // Waiting for the portal runs the event loop: a read that comes in
    // meanwhile (a timer, a paint) gets the picture there is, and never a
    // second request.
    if (m_taking)
        return !m_picture.isNull();
    SayLiveState();
    if (m_desktop.isValid()) {
        if (QImage frame = LiveFrame(); !frame.isNull()) {
            m_age.start();
            m_picture = std::move(frame);
            m_problem.clear();
            return true;
        }
    }
    m_taking = true;
    m_age.start();
    PortalShot shot = m_take();
    m_taking = false;
    m_age.start();
    m_picture = std::move(shot.picture);
    m_monitors.clear();
    if (!m_picture.isNull() && m_outputs) {
        std::vector<MonitorInfo> outputs = m_outputs();
        if (QImage laidOut = PictureInDevicePixels(m_picture, outputs); !laidOut.isNull()) {
            m_picture = std::move(laidOut);
            m_monitors = std::move(outputs);
        }
    }
    if (!m_picture.isNull())
        m_desktop = m_picture.size();
    m_problem = m_picture.isNull() ? shot.problem : std::string();
    return !m_picture.isNull();
}

void PortalScreen::KeepFresh()
{
    // A failed request is not repeated at once either: each may have waited
    // for the user.
    if (!m_held && (!m_age.isValid() || m_age.elapsed() > kFreshMs))
        Refresh();
}

const QImage& PortalScreen::Picture()
{
    // The live view's newest frame serves every read while it runs; the
    // desktop's size comes from one screenshot first.
    if (!m_held && m_live) {
        SayLiveState();
        if (m_desktop.isValid()) {
            if (QImage frame = LiveFrame(); !frame.isNull()) {
                m_age.start();
                m_picture = std::move(frame);
                return m_picture;
            }
        }
    }
    KeepFresh();
    return m_picture;
}

QSize PortalScreen::Size() { return Picture().size(); }

std::vector<MonitorInfo> PortalScreen::Monitors()
{
    const QSize size = Size();
    if (!m_monitors.empty()) {
        std::vector<MonitorInfo> monitors = m_monitors;
        for (MonitorInfo& m : monitors)
            m.scale = 1.0;  // CurrentScreenLayout() adds Qt's
        return monitors;
    }
    // Without the compositor's outputs (or a picture that fits none): Qt's
    // screens side by side as Qt places them, where they match the picture;
    // else one monitor.
    const QList<QScreen*> screens = QGuiApplication::screens();
    std::vector<MonitorInfo> monitors;
    QRect bounds;
    for (const QScreen* screen : screens) {
        const double scale = screen->devicePixelRatio();
        const QRect g = screen->geometry();
        const QRect device(qRound(g.x() * scale), qRound(g.y() * scale), qRound(g.width() * scale),
                           qRound(g.height() * scale));
        monitors.push_back({screen->name().toStdString(), device, 1.0,
                            screen == QGuiApplication::primaryScreen()});
        bounds |= device;
    }
    if (monitors.empty() || bounds.size() != size)
        return ScreenAccess::Monitors();
    for (MonitorInfo& m : monitors)
        m.device.translate(-bounds.topLeft());
    return monitors;
}

Color PortalScreen::Pixel(int x, int y)
{
    const QImage& picture = Picture();
    if (!picture.rect().contains(x, y))
        return 0;
    const QRgb p = picture.pixel(x, y);
    return MakeColor(qRed(p), qGreen(p), qBlue(p));
}

QImage PortalScreen::Grab(const QRect& rect)
{
    QImage out(rect.size(), QImage::Format_RGB32);
    out.fill(0xFF000000u);
    QPainter painter(&out);
    painter.drawImage(QPoint(0, 0), Picture(), rect);
    return out;
}
