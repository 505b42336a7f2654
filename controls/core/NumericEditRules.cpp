/*
 * Widget-free helpers for the numeric edit: reading a typed number like atoi with saturation,
 * checking a keystroke against the range, and mapping between values, slide positions and popup
 * pixels.
 */
#include "controls/core/NumericEditRules.h"

#include <algorithm>
#include <climits>

int LeadingNumber(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    // These six characters are the C locale's whitespace set.
    while (i < n && (text[i] == u' ' || text[i] == u'\t' || text[i] == u'\n' || text[i] == u'\r' ||
                     text[i] == u'\v' || text[i] == u'\f'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    long long value = 0;
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        // Stopping just past INT_MAX + 1 keeps the long long from overflowing on long digit runs,
        // yet lets "-2147483648" reach INT_MIN; twelve nines, for example, stop at 9999999999 and
        // clamp.
        if (value > static_cast<long long>(INT_MAX) + 1)
            break;
    }
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

bool AcceptsTypedChar(const QString& text, int selStart, int selEnd, QChar ch, int minimum,
                      int maximum)
{
    if ((ch < u'0' || ch > u'9') && ch != u'-')
        return false;
    QString candidate = text;
    // Ordering and clamping both ends lets a reversed or out-of-range selection still remove only
    // characters that exist.
    const int from = std::clamp(std::min(selStart, selEnd), 0, static_cast<int>(text.size()));
    const int to = std::clamp(std::max(selStart, selEnd), 0, static_cast<int>(text.size()));
    if (to > from)
        candidate.remove(from, to - from);
    candidate.append(ch);
    // For example, with range 0..255, text "25" and no selection, typing '6' gives 256 and is
    // refused.
    const int value = LeadingNumber(candidate);
    return value >= minimum && value <= maximum;
}

int SlidePositionForValue(int value, int minimum, int maximum)
{
    if (maximum <= minimum)
        return 0;
    // Example: value 50 in 0..200 gives 50 * 100 / 200 = 25; values outside the range clamp to 0
    // or 100.
    const long long position = (static_cast<long long>(value) - minimum) * kSlidePositions /
                               (static_cast<long long>(maximum) - minimum);
    return static_cast<int>(std::clamp<long long>(position, 0, kSlidePositions));
}

int SlideValueForPosition(int position, int minimum, int maximum)
{
    return static_cast<int>(minimum + (static_cast<long long>(maximum) - minimum) * position /
                                          kSlidePositions);
}

int SlidePositionForX(int x) { return std::clamp(x - kSlideTrackLeft, 0, kSlidePositions); }

QRect SlidePopupRect(const QRect& arrow, int position)
{
    // arrow.width() / 2 is (right - left) / 2 with an exclusive right edge.
    const int left = arrow.left() + arrow.width() / 2 - position - kSlideTrackLeft;
    const int top = arrow.top() + arrow.height() + 2;
    return {left, top, kSlideWidth, kSlideHeight};
}
