/* Paints the root window with a picture in which every pixel names its own
 * place: R = x & 255, G = y & 255, B = (x >> 8) << 4 | y >> 8 (screens up to
 * 4096 x 4096). Any pick or capture can then be checked for exactness, and a
 * capture for being an unscaled block. The picture stays after this program
 * exits (as a desktop background set by xsetroot does). */
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <stdio.h>
#include <stdlib.h>

int main(void)
{
    Display* display = XOpenDisplay(NULL);
    if (!display)
        return 1;
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
    Visual* visual = DefaultVisual(display, screen);
    const int depth = DefaultDepth(display, screen);
    if (depth != 24 || visual->red_mask != 0xFF0000 || visual->green_mask != 0xFF00 ||
        visual->blue_mask != 0xFF) {
        fprintf(stderr, "coordinate_root: needs a 24-bit RGB screen\n");
        return 1;
    }
    char* data = malloc((size_t)width * (size_t)height * 4);
    if (!data)
        return 1;
    XImage* image = XCreateImage(display, visual, (unsigned)depth, ZPixmap, 0, data,
                                 (unsigned)width, (unsigned)height, 32, 0);
    if (!image)
        return 1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const unsigned long r = (unsigned long)(x & 255), g = (unsigned long)(y & 255);
            const unsigned long b = (unsigned long)(((x >> 8) << 4 | (y >> 8)) & 255);
            XPutPixel(image, x, y, r << 16 | g << 8 | b);
        }
    const Pixmap pixmap =
        XCreatePixmap(display, root, (unsigned)width, (unsigned)height, (unsigned)depth);
    const GC gc = XCreateGC(display, pixmap, 0, NULL);
    XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, (unsigned)width, (unsigned)height);
    XSetWindowBackgroundPixmap(display, root, pixmap);
    XClearWindow(display, root);
    XFreeGC(display, gc);
    XDestroyImage(image);
    /* The pixmap must outlive this connection. */
    XSetCloseDownMode(display, RetainPermanent);
    XCloseDisplay(display);
    return 0;
}
