/* Another X client that tries to take over a desktop hook hand-over: it wears
 * the hook window's title first, to learn the path and the notify window,
 * then for SECONDS hands every other window of that title a save to VICTIM
 * (naming the learnt notify window, or every top-level window as sender),
 * and tells every top-level window that a command went well.
 * Usage: hook_intruder VICTIM SECONDS. Prints "decoy" once its window is up,
 * and "heard MESSAGE" for each message its decoy is sent. */
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

static const char kTitle[] = "HueletDIPS 0x12345";

static void Send(Display* d, Atom type, Window to, long message, long wParam, long lParam)
{
    XEvent e;
    memset(&e, 0, sizeof e);
    e.xclient.type = ClientMessage;
    e.xclient.window = to;
    e.xclient.message_type = type;
    e.xclient.format = 32;
    e.xclient.data.l[0] = message;
    e.xclient.data.l[1] = wParam;
    e.xclient.data.l[2] = lParam;
    XSendEvent(d, to, False, NoEventMask, &e);
}

static int HasTitle(Display* d, Window w)
{
    char* name = NULL;
    int same = XFetchName(d, w, &name) && name && strcmp(name, kTitle) == 0;
    if (name)
        XFree(name);
    return same;
}

static int Quiet(Display* d, XErrorEvent* e)
{
    (void)d;
    (void)e;
    return 0;
}

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    Display* d = XOpenDisplay(NULL);
    if (!d)
        return 1;
    XSetErrorHandler(Quiet);
    const Atom type = XInternAtom(d, "_HUELET_DESKHOOK_MESSAGE", False);
    const Atom copyData = XInternAtom(d, "_HUELET_DESKHOOK_COPYDATA", False);
    const Window root = DefaultRootWindow(d);
    const Window decoy = XCreateSimpleWindow(d, root, -10, -10, 1, 1, 0, 0, 0);
    XStoreName(d, decoy, kTitle);
    XSync(d, False);
    printf("decoy\n");
    fflush(stdout);

    unsigned char block[268];
    memset(block, 0, sizeof block);
    block[0] = 1000 & 0xFF, block[1] = 1000 >> 8, block[4] = 260 & 0xFF, block[5] = 260 >> 8;
    strncpy((char*)block + 8, argv[1], 259);
    Window notify = 0;
    const time_t end = time(NULL) + atoi(argv[2]);
    while (time(NULL) < end) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == ClientMessage && e.xclient.message_type == type) {
                printf("heard 0x%lx\n", (unsigned long)e.xclient.data.l[0]);
                fflush(stdout);
                if (e.xclient.data.l[0] == 0x004A)
                    notify = (Window)e.xclient.data.l[1];
            }
        }
        Window r, p, *children = NULL;
        unsigned int count = 0;
        if (XQueryTree(d, root, &r, &p, &children, &count) && children) {
            for (unsigned int k = 0; k < count; ++k) {
                Window hook = children[k];
                if (hook == decoy)
                    continue;
                Send(d, type, hook, 0x05F5, 1, 0); /* WM_DESKHOOK_DONE, all went well */
                if (!HasTitle(d, hook))
                    continue;
                for (unsigned int s = 0; s < count; ++s) {
                    Window sender = notify ? notify : children[s];
                    XChangeProperty(d, hook, copyData, XA_INTEGER, 8, PropModeReplace, block,
                                    sizeof block);
                    Send(d, type, hook, 0x004A, (long)sender, 0); /* WM_COPYDATA */
                    Send(d, type, hook, 0x8000, 0xFF00, 0);       /* WM_APP, save */
                    if (notify)
                        break;
                }
            }
            XFree(children);
        }
        XSync(d, False);
        usleep(20000);
    }
    XCloseDisplay(d);
    return 0;
}
