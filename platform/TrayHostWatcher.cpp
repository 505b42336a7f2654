/*
 * Watches, on an X connection of its own, for a new owner of a selection (the tray's by default)
 * and emits trayHostAppeared when one takes it. The constructor opens the display, requires XFixes
 * and subscribes to owner changes of that selection on the root window; a QSocketNotifier on the
 * connection's socket then drives ReadEvents. When the display cannot be opened or XFixes is
 * missing, the display stays null and IsWatching() reports false.
 */
#include "platform/TrayHostWatcher.h"

#include <QSocketNotifier>

#include "platform/X11Support.h"

struct TrayHostWatcher::Impl {
    Display* display = nullptr;
    Atom selection = 0;
    int eventBase = 0;
    QSocketNotifier* notifier = nullptr;

    ~Impl()
    {
        delete notifier;  // before its socket goes
        if (display)
            XCloseDisplay(display);
    }
};

TrayHostWatcher::TrayHostWatcher(QObject* parent) : TrayHostWatcher(QByteArray(), parent) {}

TrayHostWatcher::TrayHostWatcher(const QByteArray& selection, QObject* parent)
    : QObject(parent), d(std::make_unique<Impl>())
{
    d->display = XOpenDisplay(nullptr);
    if (!d->display)
        return;
    // 5.0 is the XFixes version asked for; without the extension or the version query nothing is
    // watched.
    int errorBase = 0, major = 5, minor = 0;
    if (!XFixesQueryExtension(d->display, &d->eventBase, &errorBase) ||
        !XFixesQueryVersion(d->display, &major, &minor)) {
        XCloseDisplay(d->display);
        d->display = nullptr;
        return;
    }
    // An empty name means the tray's selection.
    d->selection = selection.isEmpty() ? x11::TraySelection(d->display)
                                       : XInternAtom(d->display, selection.constData(), False);
    XFixesSelectSelectionInput(d->display, DefaultRootWindow(d->display), d->selection,
                               XFixesSetSelectionOwnerNotifyMask);
    // Sends the subscription to the server now rather than leaving it in Xlib's buffer.
    XFlush(d->display);
    d->notifier = new QSocketNotifier(ConnectionNumber(d->display), QSocketNotifier::Read);
    connect(d->notifier, &QSocketNotifier::activated, this, &TrayHostWatcher::ReadEvents);
}

TrayHostWatcher::~TrayHostWatcher() = default;

bool TrayHostWatcher::IsWatching() const { return d->display != nullptr; }

bool TrayHostWatcher::HostPresent() const
{
    // An owner of 0 (None) means no host holds the selection.
    return d->display && XGetSelectionOwner(d->display, d->selection) != 0;
}

void TrayHostWatcher::ReadEvents()
{
    bool appeared = false;
    // Drains every queued event, since Xlib may hold several after one read; several new owners in
    // one batch emit the signal once.
    while (XPending(d->display)) {
        XEvent event;
        XNextEvent(d->display, &event);
        if (event.type != d->eventBase + XFixesSelectionNotify)
            continue;
        const auto& notice = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
        // A host that goes away gives an owner of None; only a new owner counts.
        if (notice.subtype == XFixesSetSelectionOwnerNotify && notice.owner != 0)
            appeared = true;
    }
    if (appeared)
        emit trayHostAppeared();
}
