#include "platform/X11WindowSystem.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QWidget>

#include "platform/X11Support.h"

namespace {

// Whether a StatusNotifierItem host is registered on the session bus now.
// Bounded: a watcher that hangs must not hold up the window.
bool StatusNotifierHostRegistered()
{
    const QString watcher = QStringLiteral("org.kde.StatusNotifierWatcher");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()->isServiceRegistered(watcher))
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        watcher, QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << watcher << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage reply = bus.call(get, QDBus::Block, 1000);
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant().toBool();
}

}  // namespace

void X11WindowSystem::Activate(QWidget& window)
{
    ForgetMinimized(window);
    WindowSystem::Activate(window);
    Display* display = x11::QtDisplay();
    if (!display)
        return;
    // Source 2 (a pager) is honoured by window managers' focus-stealing
    // prevention, which would ignore an application's own request.
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(window.window()->winId());
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
}

void X11WindowSystem::ForgetMinimized(QWidget& window)
{
    Display* display = x11::QtDisplay();
    QWidget* top = window.window();
    // A window not made yet gets its hints from Qt's state when it is made.
    if (!display || !top->testAttribute(Qt::WA_WState_Created))
        return;
    const auto id = static_cast<Window>(top->winId());
    XWMHints* hints = XGetWMHints(display, id);
    if (!hints)
        return;
    if ((hints->flags & StateHint) && hints->initial_state == IconicState) {
        hints->initial_state = NormalState;
        XSetWMHints(display, id, hints);
        XFlush(display);
    }
    XFree(hints);
}

bool X11WindowSystem::TrayHostPresent() const
{
    Display* display = x11::QtDisplay();
    if (!display)
        return WindowSystem::TrayHostPresent();
    if (XGetSelectionOwner(display, x11::TraySelection(display)) != 0)
        return true;
    // Qt's answer alone could rest on the tray window it remembers; a host
    // on the bus confirms it.
    return WindowSystem::TrayHostPresent() && StatusNotifierHostRegistered();
}

void X11WindowSystem::SendQueued()
{
    if (Display* qt = x11::QtDisplay())
        XFlush(qt);
}
