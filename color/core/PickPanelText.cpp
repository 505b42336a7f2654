#include "color/core/PickPanelText.h"

QString CoordinatesText(int x, int y)
{
    return QString::asprintf("X{%4d} Y{%4d}", x, y);
}

QString ZoomLabelText(int factor) { return QString::asprintf("%dx   ", factor); }

Color SelectionColorCycle::Click()
{
    static constexpr Color kCycle[] = {MakeColor(0, 0, 250), MakeColor(0, 128, 0), MakeColor(250, 0, 0)};
    m_color = kCycle[m_clicks];
    m_clicks = (m_clicks + 1) % 3;
    return m_color;
}
