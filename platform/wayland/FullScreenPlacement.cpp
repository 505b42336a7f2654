#include "platform/wayland/FullScreenPlacement.h"

#include "platform/wayland/WindowPlaces.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

namespace {

// Some compositors (sway 1.7) drop a full-screen request made before the
// window is mapped, and say so in their first configure: the request is
// made again then, a few times at most.
// With several outputs, sway spreads it over all of them once it is full
// screen on one.
class FullScreenKeeper : public QObject {
public:
    FullScreenKeeper(QWidget& window, bool everywhere) : QObject(&window), m_window(window)
    {
        window.installEventFilter(this);
        if (everywhere) {
            // Asked until sway has the window full screen on one output (it
            // maps it a moment after Qt shows it), for a second at most.
            m_spread = new QTimer(this);
            m_spread->setInterval(50);
            connect(m_spread, &QTimer::timeout, this, [this] {
                if (++m_spreadTries > 20 || ((m_window.windowState() & Qt::WindowFullScreen) &&
                                             compositor::SwayFullScreenEverywhere(getpid())))
                    m_spread->stop();
            });
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &m_window)
            return false;
        if (event->type() == QEvent::Show && m_spread)
            m_spread->start();
        const bool shownOrChanged =
            event->type() == QEvent::Show || event->type() == QEvent::WindowStateChange;
        if (shownOrChanged && !(m_window.windowState() & Qt::WindowFullScreen) && m_tries < 3) {
            ++m_tries;
            QTimer::singleShot(0, &m_window, [w = &m_window] {
                if (w->isVisible())
                    w->setWindowState(w->windowState() | Qt::WindowFullScreen);
            });
        }
        return false;
    }

private:
    QWidget& m_window;
    QTimer* m_spread = nullptr;
    int m_spreadTries = 0;
    int m_tries = 0;
};
}  // namespace

void PlaceFullScreen(QWidget& window, const QRect& logical, bool everywhere)
{
    window.resize(logical.size());
    window.setWindowState(window.windowState() | Qt::WindowFullScreen);
    new FullScreenKeeper(window, everywhere);
}
