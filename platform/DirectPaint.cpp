/*
 * Paints straight onto a widget's native X11 window through Qt's own Xlib Display, and only when
 * Qt runs on the xcb platform. Each call makes a temporary GC, draws, frees the GC and flushes.
 */
#include "platform/DirectPaint.h"

#include <QGuiApplication>

#include "platform/X11Support.h"

namespace {

Display* QtX11Display()
{
    // On any other platform there is no display, which makes the image call return false and the
    // fill do nothing.
    return QGuiApplication::platformName() == QLatin1String("xcb") ? x11::QtDisplay() : nullptr;
}

GC WindowGc(Display* display, Window window) { return XCreateGC(display, window, 0, nullptr); }

}  // namespace

bool DirectPaintAvailable() { return QtX11Display() != nullptr; }

bool DirectPaintImage(QWidget* widget, const QImage& image, const QRect& source, QPoint target)
{
    Display* display = QtX11Display();
    const QRect area = source & image.rect();
    // An empty area returns true when a display exists, since there is nothing to draw.
    if (!display || area.isEmpty())
        return display != nullptr;
    // Both formats use 32 bits per pixel; the depth-24 window ignores the alpha byte.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        return false;
    const auto window = static_cast<Window>(widget->winId());
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes) || attributes.depth != 24)
        return false;
    // An image header over the picture's own rows: nothing is copied here;
    // Xlib sends the rows of `area` alone.
    XImage* header = XCreateImage(
        display, attributes.visual, 24, ZPixmap, 0,
        const_cast<char*>(reinterpret_cast<const char*>(image.constBits())),
        unsigned(image.width()), unsigned(image.height()), 32, int(image.bytesPerLine()));
    if (!header)
        return false;
    header->byte_order = LSBFirst;
    GC gc = WindowGc(display, window);
    // The target shifts by however much the source was clipped. For example, a source starting at
    // x -5 is drawn from x 0 at target.x + 5.
    XPutImage(display, window, gc, header, area.x(), area.y(), target.x() + (area.x() - source.x()),
              target.y() + (area.y() - source.y()), unsigned(area.width()),
              unsigned(area.height()));
    XFreeGC(display, gc);
    header->data = nullptr;  // the picture's, not Xlib's to free
    XDestroyImage(header);
    XFlush(display);
    return true;
}

void DirectPaintFill(QWidget* widget, const QRect& rect, QRgb color)
{
    Display* display = QtX11Display();
    if (!display || rect.isEmpty())
        return;
    const auto window = static_cast<Window>(widget->winId());
    GC gc = WindowGc(display, window);
    // The alpha byte is dropped and the remaining 0xRRGGBB is used as the pixel value.
    XSetForeground(display, gc, color & 0xFFFFFFu);
    XFillRectangle(display, window, gc, rect.x(), rect.y(), unsigned(rect.width()),
                   unsigned(rect.height()));
    XFreeGC(display, gc);
    XFlush(display);
}
