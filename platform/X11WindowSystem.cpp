#include "platform/X11WindowSystem.h"

#include <QWidget>

#include "platform/X11Support.h"

void X11WindowSystem::Activate(QWidget& window)
{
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

void X11WindowSystem::SendQueued()
{
    if (Display* qt = x11::QtDisplay())
        XFlush(qt);
}
