/*
 * Thin wrappers over Qt and the C library: open an address with the desktop's handler, report the
 * primary screen's available area, and give freed heap back.
 */
#include "platform/DesktopServices.h"

#include "platform/RuntimeLookup.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

bool OpenAddress(const QString& address)
{
    const QUrl url = QUrl::fromUserInput(address);
    return url.isValid() && QDesktopServices::openUrl(url);
}

QRect GetWorkArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen the result is an empty QRect.
    return screen ? screen->availableGeometry() : QRect();
}

void TrimWorkingSet()
{
    // Looked up rather than called: C libraries other than glibc lack it.
    using Trim = int (*)(std::size_t);
    // Being static, the lookup runs once per process; the pointer stays null where the symbol is
    // missing.
    static const Trim trim = LookupFunction<Trim>("libc.so.6", "malloc_trim");
    if (trim)
        trim(0);
}
