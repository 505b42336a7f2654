/*
 * Builds the card shown beside the hidden pointer during an overlay pick and keeps it next to each
 * new point. Follow runs on every moved signal. It grabs the screen round the point at the start
 * zoom and magnifies it, draws the card at the monitor's scale, places it with PlaceCard and hands
 * it to the pick. m_shown keeps the device rectangle the card last went to, so a later move can
 * tell when the card lies over what must be read.
 */
#include "color/ui/PickCard.h"

#include "color/core/MagnifierPicture.h"
#include "color/core/PickPanelText.h"
#include "platform/DesktopPointerPick.h"
#include "platform/ScreenAccess.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kTextHeight = 18;
constexpr int kGap = 16;  // logical pixels between the magnifier's source and the card

}  // namespace

QImage DrawPickCard(const QImage& magnified, QPoint point, int scale)
{
    // A scale below 1 is treated as 1.
    scale = std::max(scale, 1);
    const QString text = CoordinatesText(point.x(), point.y());
    QFont font;
    font.setPixelSize(11);
    // The card grows wider than the magnifier only when the coordinates, with 5 pixels each side,
    // need more room.
    const int width =
        std::max(kMagnifierClient.width(), QFontMetrics(font).horizontalAdvance(text) + 10);
    const QSize logical(width, kMagnifierClient.height() + kTextHeight + 2);
    // Drawn in logical units on an image of device size; the pixel ratio is set back to 1 at the
    // end, so the returned size is in device pixels, as PlaceCard and m_shown expect.
    QImage card(logical * scale, QImage::Format_RGB32);
    card.setDevicePixelRatio(scale);
    card.fill(QColor(240, 240, 240));
    QPainter p(&card);
    p.setFont(font);
    // Centres the magnifier over the label.
    const int left = (width - kMagnifierClient.width()) / 2;
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(left, 0, kMagnifierClient.width() - 1, kMagnifierClient.height() - 1);
    // The magnified pixels stay sharp at any scale.
    p.drawImage(QRect(QPoint(left + 1, 1), kMagnifiedSize), magnified);
    const QRect label(0, kMagnifierClient.height() + 1, width, kTextHeight + 1);
    p.setPen(QColor(200, 200, 200));
    p.setBrush(Qt::NoBrush);
    p.drawRect(label.adjusted(0, 0, -1, -1));
    p.setPen(QColor(92, 92, 92));
    p.drawText(label, Qt::AlignCenter, text);
    p.end();
    card.setDevicePixelRatio(1.0);
    return card;
}

QPoint PlaceCard(const QRect& source, QSize card, const QRect& monitor, int gap)
{
    // Example: a source from 100 to 124 on each axis with a gap of 16 puts the card at 141, 141;
    // if a 120-wide card would pass a monitor whose right edge is 199, x becomes 100 - 16 - 120 =
    // -36.
    QPoint at(source.right() + 1 + gap, source.bottom() + 1 + gap);
    if (at.x() + card.width() > monitor.right() + 1)
        at.rx() = source.left() - gap - card.width();
    if (at.y() + card.height() > monitor.bottom() + 1)
        at.ry() = source.top() - gap - card.height();
    return at;
}

PickCard::PickCard(DesktopPointerPick& pick) : QObject(&pick), m_pick(pick)
{
    connect(&pick, &DesktopPointerPick::moved, this, &PickCard::Follow);
}

void PickCard::Follow(QPoint point)
{
    const ScreenLayout layout = CurrentScreenLayout();
    // Rounded to a whole scale of at least 1: 1.5 becomes 2, 1.25 becomes 1.
    const int scale = std::max(1, static_cast<int>(std::lround(layout.ScaleAt(point))));
    const QRect source = MagnifierSourceRect(point, kStartZoom);
    // A jump onto the card: it goes before the screen round the point is read.
    if (m_shown.intersects(source)) {
        m_pick.ShowCard({}, {});
        m_shown = {};
    }
    const QImage magnified =
        DrawMagnifiedPicture(Screen().Grab(source), kStartZoom, MarkerForFactor(kStartZoom));
    const QImage card = DrawPickCard(magnified, point, scale);
    // With no monitor at the point, the whole desktop bounds the placement.
    const MonitorInfo* monitor = layout.AtDevice(point);
    const QPoint at =
        PlaceCard(source, card.size(), monitor ? monitor->device : layout.Desktop(), kGap * scale);
    m_pick.ShowCard(card, at);
    m_shown = QRect(at, card.size());
}
