/*
 * Draws the colour list as one fixed-height row per colour, a swatch at the left and its hex code
 * after it, and turns a press into a row index for the owner to act on. SetColors replaces the
 * whole list and resizes the widget to fit it, so a scroll area around it can scroll. paintEvent
 * and mousePressEvent both divide by kRowHeight, so the row a click reports is the row drawn
 * there.
 */
#include "color/ui/HistoryList.h"

#include "color/core/CodeStyle.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Relative to a row's top-left corner: in a 20 pixel row the 14 pixel swatch leaves 3 pixels above
// and below.
constexpr QRect kSwatch(4, 3, 44, 14);  // in a row
constexpr int kTextLeft = 58;

}  // namespace

HistoryList::HistoryList(QWidget* parent) : QWidget(parent)
{
    // paintEvent fills every exposed pixel with the base colour itself, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Starting empty gives the widget its one-row size and the placeholder line before any colours
    // arrive.
    SetColors({});
}

void HistoryList::SetColors(const std::vector<Color>& colors)
{
    m_colors = colors;
    // Room for a line saying it is empty when it is.
    setFixedSize(kWidth, kRowHeight * std::max<int>(1, static_cast<int>(m_colors.size())));
    update();
}

QRect HistoryList::RowRect(int index) const { return {0, index * kRowHeight, width(), kRowHeight}; }

void HistoryList::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    p.fillRect(event->rect(), palette().base());
    p.setPen(palette().color(QPalette::Text));
    if (m_colors.empty()) {
        p.setPen(palette().color(QPalette::PlaceholderText));
        p.drawText(rect(), Qt::AlignCenter, tr("No colours yet"));
        return;
    }
    // Only rows crossing the exposed rectangle are drawn: an exposed band from y 45 to 84 gives
    // rows 2 to 4, cut at the last colour.
    const int first = std::max(0, event->rect().top() / kRowHeight);
    const int last =
        std::min<int>(static_cast<int>(m_colors.size()) - 1, event->rect().bottom() / kRowHeight);
    for (int k = first; k <= last; ++k) {
        const Color color = m_colors[static_cast<std::size_t>(k)];
        const QRect row = RowRect(k);
        const QRect swatch = kSwatch.translated(row.topLeft());
        p.fillRect(swatch, QColor(RedOf(color), GreenOf(color), BlueOf(color)));
        p.setPen(QColor(128, 128, 128));
        // Shrunk by one pixel so the outline stays on the swatch's own 44 x 14 pixels.
        p.drawRect(swatch.adjusted(0, 0, -1, -1));
        p.setPen(palette().color(QPalette::Text));
        p.drawText(row.adjusted(kTextLeft, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromStdString(FormatHexText(color)));
    }
}

void HistoryList::mousePressEvent(QMouseEvent* event)
{
    // A press at y 45 gives row 2; presses below the last row, or anywhere while the list is
    // empty, are ignored.
    const int index = static_cast<int>(event->position().y()) / kRowHeight;
    if (index < 0 || index >= static_cast<int>(m_colors.size()))
        return;
    if (event->button() == Qt::LeftButton)
        emit chosen(index);
    else if (event->button() == Qt::RightButton)
        emit removeAsked(index);
}
