// The keys of a pick: the same steps on every route, whichever way the keys come.
#include "platform/PickKeys.h"

#include <Qt>

#include <gtest/gtest.h>

namespace {

TEST(PickKeys, ArrowsStepOnePixelOrTenWithShiftInsideTheDesktop)
{
    // The desktop ends at 2559, 1023, so steps are clamped to it; e.g. Down with Shift from y 1020
    // would reach 1030 and stops at 1023, and Left with Shift from x 3 stops at 0.
    const QRect desktop(0, 0, 2560, 1024);
    const struct Case {
        QPoint from;
        PickKey key;
        bool shift;
        QPoint to;
    } cases[] = {
        {{100, 100}, PickKey::Left, false, {99, 100}},
        {{100, 100}, PickKey::Right, false, {101, 100}},
        {{100, 100}, PickKey::Up, false, {100, 99}},
        {{100, 100}, PickKey::Down, false, {100, 101}},
        {{100, 100}, PickKey::Left, true, {90, 100}},
        {{100, 100}, PickKey::Down, true, {100, 110}},
        {{0, 0}, PickKey::Left, false, {0, 0}},
        {{3, 0}, PickKey::Left, true, {0, 0}},
        {{2559, 1023}, PickKey::Right, false, {2559, 1023}},
        {{2555, 1020}, PickKey::Down, true, {2555, 1023}},
        {{100, 100}, PickKey::Pick, false, {100, 100}},
        {{100, 100}, PickKey::None, true, {100, 100}},
    };
    // Pick and None leave the point where it is, with Shift or without.
    for (const Case& c : cases)
        EXPECT_EQ(StepPickPoint(c.from, c.key, c.shift, desktop), c.to)
            << c.from.x() << "," << c.from.y() << " key " << static_cast<int>(c.key) << " shift "
            << c.shift;
}

TEST(PickKeys, QtKeysAndKeysymsMeanTheSame)
{
    // Each row pairs a Qt key code with the keysym of the same key and the PickKey both must give.
    const struct Case {
        int qt;
        unsigned keysym;
        PickKey key;
    } cases[] = {
        {Qt::Key_Left, 0xFF51, PickKey::Left},   {Qt::Key_Right, 0xFF53, PickKey::Right},
        {Qt::Key_Up, 0xFF52, PickKey::Up},       {Qt::Key_Down, 0xFF54, PickKey::Down},
        {Qt::Key_Return, 0xFF0D, PickKey::Pick}, {Qt::Key_Enter, 0xFF8D, PickKey::Pick},
        {Qt::Key_Space, 0x20, PickKey::Pick},    {Qt::Key_Escape, 0xFF1B, PickKey::Stop},
        {Qt::Key_A, 0x61, PickKey::None},
    };
    // The two converters must agree case by case, and a key with no meaning for a pick, such as A,
    // gives None from both.
    for (const Case& c : cases) {
        EXPECT_EQ(PickKeyFromQt(c.qt), c.key) << c.qt;
        EXPECT_EQ(PickKeyFromKeysym(c.keysym), c.key) << c.keysym;
    }
    EXPECT_EQ(PickKeyFromKeysym(0xFF96), PickKey::Left) << "the keypad's arrows too";
}

}  // namespace
