/*
 * Checks that PlaceCard puts the pick card beside the magnifier's source square without covering
 * it and keeps it on the given monitor. Also checks that DrawPickCard copies the magnified picture
 * pixel for pixel inside a black frame at scales 1 and 2.
 */
#include "color/ui/PickCard.h"

#include "color/core/MagnifierPicture.h"

#include <gtest/gtest.h>

TEST(PickCard, StandsBesideWhatThePickReadsAndStaysOnTheMonitor)
{
    const QRect monitor(0, 0, 1280, 1024);
    const QSize card(90, 100);
    const struct Case {
        QRect source;
        QRect monitor;
        QPoint at;
    } cases[] = {
        {QRect(100, 100, 25, 25), monitor, QPoint(141, 141)},              // right of and below
        {QRect(1250, 100, 25, 25), monitor, QPoint(1250 - 16 - 90, 141)},  // left at the right edge
        {QRect(100, 1000, 25, 25), monitor, QPoint(141, 1000 - 16 - 100)},  // above at the bottom
        {QRect(2500, 10, 25, 25), QRect(1280, 0, 1280, 1024), QPoint(2500 - 16 - 90, 51)},
    };
    for (const Case& c : cases) {
        // The card goes 16 past the source's far edge: 100 + 25 + 16 = 141. Where that would leave
        // the monitor, it flips to 16 before the near edge, as 1250 - 16 - 90 = 1144. The fourth
        // case shows that the bounds come from the monitor passed in, which starts at 1280.
        const QPoint at = PlaceCard(c.source, card, c.monitor, 16);
        EXPECT_EQ(at, c.at) << c.source.x() << "," << c.source.y();
        EXPECT_FALSE(QRect(at, card).intersects(c.source));
    }
}

TEST(PickCard, HoldsTheMagnifierPixelForPixelAtEachScale)
{
    QImage magnified(kMagnifiedSize, QImage::Format_RGB32);
    magnified.fill(qRgb(10, 200, 30));
    for (const int scale : {1, 2}) {
        const QImage card = DrawPickCard(magnified, QPoint(601, 401), scale);
        ASSERT_GE(card.width(), kMagnifierClient.width() * scale);
        EXPECT_EQ(card.height() % scale, 0);
        // Left edge of the frame when it is centred in the card, in device pixels.
        const int left = (card.width() / scale - kMagnifierClient.width()) / 2 * scale;
        EXPECT_EQ(card.pixel(left, 0), qRgb(0, 0, 0)) << "the frame, scale " << scale;
        // One scaled pixel inside the frame the magnified colour begins, and at 75 scaled pixels
        // in it still holds.
        EXPECT_EQ(card.pixel(left + scale, scale), qRgb(10, 200, 30)) << "scale " << scale;
        EXPECT_EQ(card.pixel(left + 75 * scale, 75 * scale), qRgb(10, 200, 30))
            << "scale " << scale;
    }
}
