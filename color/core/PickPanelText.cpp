/*
 * Builds the pick panel's display and screen-reader strings from numbers and colours, and keeps
 * the click counter that cycles the selection frame's colour.
 */
#include "color/core/PickPanelText.h"

#include "color/core/CodeStyle.h"

QString CoordinatesText(int x, int y) { return QString::asprintf("X{%4d} Y{%4d}", x, y); }

QString ZoomLabelText(int factor) { return QString::asprintf("%dx   ", factor); }

QString SlotAccessibleName(int number, std::optional<Color> color)
{
    return QStringLiteral("Colour slot %1, %2")
        .arg(number)
        .arg(color ? QString::fromStdString(FormatHexText(*color)) : QStringLiteral("empty"));
}

QString WellAccessibleName(Color color)
{
    return QStringLiteral("Current colour ") + QString::fromStdString(FormatHexText(color));
}

Color SelectionColorCycle::Click()
{
    static constexpr Color kCycle[] = {MakeColor(0, 0, 250), MakeColor(0, 128, 0),
                                       MakeColor(250, 0, 0)};
    // m_clicks stays in 0 to 2, so clicks give blue (0,0,250), then green, then red, then blue
    // again. Before any click, Current returns the starting (0,0,200).
    m_color = kCycle[m_clicks];
    m_clicks = (m_clicks + 1) % 3;
    return m_color;
}
