#pragma once
// The snapshot window's texts, kept apart from the widgets so that they are
// checked without a window.
#include <QDateTime>
#include <QString>

inline constexpr char kDeskIconCaption[] = "Desktop Icon Snapshot";
inline constexpr char kIconCountEmpty[] = "Icon :   ";
inline constexpr char kDateLineEmpty[] = " Date:";
inline constexpr char kIconNameHeader[] = "Icon Name";
inline constexpr char kIconPositionHeader[] = "    [x,y]";

// "%4d,%4d": each number right-aligned in four characters, no blank after the comma.
QString FormatIconPosition(int x, int y);
// "Icons :  %d  ".
QString FormatIconCount(int count);
// " Made Date: %d/%02d/%02d %02d:%02d:%02d" from `lastWrite` in local time.
QString FormatMadeDate(const QDateTime& lastWrite);

// The messages the window and the desktop-icons command give.
QString NoDesktopMessage();
QString NoAnswerMessage();
QString PathTooLongMessage();
