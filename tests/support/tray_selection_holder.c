/* A notification-area host that docks nothing: it owns the tray selection of
 * the default screen and says so (the MANAGER message), prints "owning", and
 * on SIGUSR1 gives the selection up while its window stays, printing
 * "released". It ends on SIGTERM. A client that remembers the host's window
 * instead of asking for the selection's owner still sees a tray there. */
#include <X11/Xlib.h>

#include <signal.h>
#include <stdio.h>
#include <string.h>

static volatile sig_atomic_t release_asked;
static volatile sig_atomic_t end_asked;

static void OnRelease(int signal_number)
{
    (void)signal_number;
    release_asked = 1;
}

static void OnEnd(int signal_number)
{
    (void)signal_number;
    end_asked = 1;
}

int main(void)
{
    Display* display = XOpenDisplay(NULL);
    if (!display)
        return 1;
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    char name[32];
    snprintf(name, sizeof name, "_NET_SYSTEM_TRAY_S%d", screen);
    const Atom selection = XInternAtom(display, name, False);
    const Window window = XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, selection, window, CurrentTime);
    if (XGetSelectionOwner(display, selection) != window)
        return 1;
    XEvent manager;
    memset(&manager, 0, sizeof manager);
    manager.xclient.type = ClientMessage;
    manager.xclient.window = root;
    manager.xclient.message_type = XInternAtom(display, "MANAGER", False);
    manager.xclient.format = 32;
    manager.xclient.data.l[0] = CurrentTime;
    manager.xclient.data.l[1] = (long)selection;
    manager.xclient.data.l[2] = (long)window;
    XSendEvent(display, root, False, StructureNotifyMask, &manager);
    XSync(display, False);

    sigset_t blocked, waiting;
    sigemptyset(&blocked);
    sigaddset(&blocked, SIGUSR1);
    sigaddset(&blocked, SIGTERM);
    sigprocmask(SIG_BLOCK, &blocked, &waiting);
    signal(SIGUSR1, OnRelease);
    signal(SIGTERM, OnEnd);
    puts("owning");
    fflush(stdout);
    while (!end_asked) {
        sigsuspend(&waiting);
        if (release_asked) {
            release_asked = 0;
            XSetSelectionOwner(display, selection, None, CurrentTime);
            XSync(display, False);
            puts("released");
            fflush(stdout);
        }
    }
    XCloseDisplay(display);
    return 0;
}
