#pragma once
#include <QRect>
#include <QString>

// The arithmetic of the numeric edit and its slide popup, without widgets.

// The number a text starts with, read as the C library's atoi reads it
// (leading blanks, one sign, digits; "" and "-" read 0), saturated to int.
int LeadingNumber(const QString& text);

// Whether typing `ch` into `text` with the selection [selStart, selEnd) keeps
// the number within minimum..maximum: the selection is removed and the
// character appended at the end, as the edit has always judged it. Characters
// other than digits and '-' never pass.
bool AcceptsTypedChar(const QString& text, int selStart, int selEnd, QChar ch, int minimum,
                      int maximum);

// The slide popup has 101 positions (0..100) over the range.
inline constexpr int kSlidePositions = 100;
inline constexpr int kSlideWidth = 120;
inline constexpr int kSlideHeight = 14;
inline constexpr int kSlideTrackLeft = 10;  // x of position 0 in the popup

// Position for `value`; 0 for a range without width (nothing to slide).
int SlidePositionForValue(int value, int minimum, int maximum);
int SlideValueForPosition(int position, int minimum, int maximum);
// Position under popup x coordinate `x`, clamped to 0..100.
int SlidePositionForX(int x);
// Popup rectangle (screen) for the arrow rectangle `arrow` (screen) so that
// the thumb sits under the arrow's centre, 2 pixels below it.
QRect SlidePopupRect(const QRect& arrow, int position);
