/*
 * Opens a private X connection, makes a 1x1 window placed off screen at (-10, -10) and makes that
 * window own the named selection. The destructor destroys the window and closes the connection.
 * Owns asks the server whether the window still owns the selection.
 */
#include "SelectionOwner.h"

#include <X11/Xlib.h>

struct SelectionOwner::Impl {
    Display* display = nullptr;
    Window window = 0;
    Atom selection = 0;
};

SelectionOwner::SelectionOwner(const char* selection) : d(std::make_unique<Impl>())
{
    d->display = XOpenDisplay(nullptr);
    // If no display opens, every other member stays zero, the destructor does nothing and Owns
    // reports false.
    if (!d->display)
        return;
    d->window =
        XCreateSimpleWindow(d->display, DefaultRootWindow(d->display), -10, -10, 1, 1, 0, 0, 0);
    d->selection = XInternAtom(d->display, selection, False);
    XSetSelectionOwner(d->display, d->selection, d->window, CurrentTime);
    // XSync waits until the server has handled the ownership request, so a check right after
    // construction sees the new owner.
    XSync(d->display, False);
}

SelectionOwner::~SelectionOwner()
{
    if (!d->display)
        return;
    XDestroyWindow(d->display, d->window);
    XCloseDisplay(d->display);
}

bool SelectionOwner::Owns() const
{
    return d->display && XGetSelectionOwner(d->display, d->selection) == d->window;
}
