/*
 * Xlib helpers shared by the platform code. They provide an error trap that records the first X
 * error of a span of requests, Qt's connection or one of our own, conversion of pixels from any
 * visual's masks into 0xffRRGGBB, and the tray selection atom.
 */
#include <QGuiApplication>
#include <QPoint>

#include "platform/X11Support.h"

#include <bit>
#include <cstring>
#include <string>

namespace x11 {

namespace {
// One value serves every trap; each new ErrorTrap resets it to 0.
int g_firstError = 0;

int RecordError(Display*, XErrorEvent* event)
{
    // Only the first error is kept. Returning 0 lets Xlib carry on instead of exiting.
    if (g_firstError == 0)
        g_firstError = event->error_code;
    return 0;
}

std::uint32_t Channel(unsigned long pixel, unsigned long mask)
{
    if (mask == 0)
        return 0;
    // Example: the 5-bit mask 0xF800 gives shift 11, and value 16 scales to 16*255/31 = 131.
    // Channels of 8 bits or more keep their top 8 bits.
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const unsigned long value = (pixel & mask) >> shift;
    if (bits >= 8)
        return static_cast<std::uint32_t>(value >> (bits - 8));
    return static_cast<std::uint32_t>(value * 255 / ((1ul << bits) - 1));
}

bool IsPlainRgb32(const XImage* image)
{
    return image->bits_per_pixel == 32 && image->red_mask == 0xFF0000u &&
           image->green_mask == 0xFF00u && image->blue_mask == 0xFFu &&
           image->byte_order == (Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? LSBFirst : MSBFirst);
}
}  // namespace

ErrorTrap::ErrorTrap(Display* display) : m_display(display)
{
    // Earlier requests are synced first, so their errors go to the old handler and not this trap.
    XSync(m_display, False);
    g_firstError = 0;
    m_previous = XSetErrorHandler(RecordError);
}

ErrorTrap::~ErrorTrap() { Finish(); }

int ErrorTrap::Finish()
{
    if (!m_finished) {
        XSync(m_display, False);
        XSetErrorHandler(m_previous);
        m_finished = true;
    }
    // Later calls skip the sync and return the recorded code again.
    return g_firstError;
}

Display* QtDisplay()
{
    auto* app = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return app ? app->display() : nullptr;
}

Display* HelperDisplay()
{
    if (Display* qt = QtDisplay())
        return qt;
    // Deliberately never closed: it serves the whole run.
    static Display* own = XOpenDisplay(nullptr);
    return own;
}

std::uint32_t ToRgb32(const XImage* image, unsigned long pixel)
{
    return 0xFF000000u | (Channel(pixel, image->red_mask) << 16) |
           (Channel(pixel, image->green_mask) << 8) | Channel(pixel, image->blue_mask);
}

void CopyInto(QImage& out, QPoint at, XImage* image)
{
    const bool plain = IsPlainRgb32(image);
    for (int y = 0; y < image->height; ++y) {
        auto* line = reinterpret_cast<std::uint32_t*>(out.scanLine(at.y() + y)) + at.x();
        if (plain) {
            const char* source =
                image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line;
            // Pixels already in host-order 0xRRGGBB are copied a whole line at a time. The alpha
            // byte is then forced to 0xff, since the server's fourth byte may hold anything.
            std::memcpy(line, source, static_cast<std::size_t>(image->width) * 4);
            for (int x = 0; x < image->width; ++x)
                line[x] |= 0xFF000000u;
        } else {
            for (int x = 0; x < image->width; ++x)
                line[x] = ToRgb32(image, XGetPixel(image, x, y));
        }
    }
}

Atom TraySelection(Display* display)
{
    // Example: screen 0 gives _NET_SYSTEM_TRAY_S0. Passing False creates the atom when it does not
    // exist yet.
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display));
    return XInternAtom(display, name.c_str(), False);
}

}  // namespace x11
