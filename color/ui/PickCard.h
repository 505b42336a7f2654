#pragma once
// What `huelet pick` shows beside the pointer where the desktop hides it
// over the pick's overlay (Wayland): the window's magnifier round the point
// and the point's X/Y, drawn on the overlay or on the frozen picture.
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>

class DesktopPointerPick;

// The card: the 77 x 77 magnifier (`magnified`, 75 x 75, in a black frame)
// over the coordinates in the window's style, `scale` device pixels to a
// logical one.
QImage DrawPickCard(const QImage& magnified, QPoint point, int scale);

// Where the card goes: right of and below the magnifier's `source` by
// `gap`, or left of (above) it where it would leave `monitor`, so that it
// never covers what the magnifier and the pick read.
QPoint PlaceCard(const QRect& source, QSize card, const QRect& monitor, int gap);

// Keeps the card beside the pointer while `pick` runs.
class PickCard : public QObject {
    Q_OBJECT
public:
    explicit PickCard(DesktopPointerPick& pick);

private:
    void Follow(QPoint point);

    DesktopPointerPick& m_pick;
    QRect m_shown;  // where the card is, device pixels
};
