/*
 * Gives the dialogs' font: the named family if it is installed, else the application font, at 8
 * points.
 */
#include "controls/ui/DialogFont.h"

#include <QFontDatabase>
#include <QGuiApplication>

QFont DialogFont()
{
    QFont font = QFontDatabase::families().contains(QStringLiteral("Tahoma"))
                     ? QFont(QStringLiteral("Tahoma"))
                     : QGuiApplication::font();
    font.setPointSize(8);
    return font;
}
