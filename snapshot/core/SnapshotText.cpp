/*
 * Builds the snapshot window's fixed texts, formatting icon positions, the icon count and the
 * file's last-write time with printf-style patterns.
 */
#include "snapshot/core/SnapshotText.h"

// The width is a minimum, not a limit: (5, -12) gives "   5, -12", while 12345 takes five
// characters.
QString FormatIconPosition(int x, int y) { return QString::asprintf("%4d,%4d", x, y); }

QString FormatIconCount(int count) { return QString::asprintf("Icons :  %d  ", count); }

QString FormatMadeDate(const QDateTime& lastWrite)
{
    // The time is always shown as local time, whatever zone `lastWrite` carries.
    const QDateTime local = lastWrite.toLocalTime();
    const QDate d = local.date();
    const QTime t = local.time();
    return QString::asprintf(" Made Date: %d/%02d/%02d %02d:%02d:%02d", d.year(), d.month(),
                             d.day(), t.hour(), t.minute(), t.second());
}

QString NoDesktopMessage()
{
    return QStringLiteral(
        "No supported desktop was found: nothing was saved or moved.\n"
        "Supported desktops: pcmanfm, xfdesktop, caja, nemo and the GNOME desktop icons.");
}

QString NoAnswerMessage()
{
    return QStringLiteral(
        "The desktop did not answer within 10 seconds; the command was given up.");
}

QString PathTooLongMessage()
{
    return QStringLiteral("The path of the snapshot file is too long (259 bytes at most).");
}
