/* Prints the serial number of the cursor the X server shows now. A program
 * that grabs the pointer with a cursor of its own changes it, so a shell test
 * can wait for a grab instead of sleeping: read it before, then wait until it
 * differs. Reads only; it never takes the pointer itself. */
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <stdio.h>

int main(void)
{
    Display* display = XOpenDisplay(NULL);
    if (!display)
        return 1;
    int event_base, error_base;
    if (!XFixesQueryExtension(display, &event_base, &error_base))
        return 1;
    XFixesCursorImage* cursor = XFixesGetCursorImage(display);
    if (!cursor)
        return 1;
    printf("%lu\n", cursor->cursor_serial);
    XFree(cursor);
    XCloseDisplay(display);
    return 0;
}
