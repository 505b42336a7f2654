/*
 * Checks ZoomerAim, which picks the point the zoomer magnifies. Built with true, it follows the
 * pointer passed to Point and never aims. Built with false, it starts at the given point and moves
 * it only through StartAiming followed by AimAt calls. Aiming ends on a call with done true or on
 * CancelAiming. TickDraws and ZoomerAimHint are checked for both uses.
 */
#include "color/core/ZoomerAim.h"

#include "color/core/ZoomerRules.h"

#include <gtest/gtest.h>

namespace {

TEST(ZoomerAim, FollowingThePointerKeepsThePointerRules)
{
    ZoomerAim aim(true, {640, 512});
    EXPECT_EQ(aim.Point({3, 4}), QPoint(3, 4));
    EXPECT_FALSE(aim.AimsOnClick());
    EXPECT_FALSE(aim.ShowsHint());
    aim.StartAiming();
    EXPECT_FALSE(aim.IsAiming());
    // When following the pointer, a tick draws only if the pointer moved or the period is
    // kLivePeriod.
    EXPECT_FALSE(aim.TickDraws({3, 4}, {3, 4}, 30));
    EXPECT_TRUE(aim.TickDraws({3, 5}, {3, 4}, 30));
    EXPECT_TRUE(aim.TickDraws({3, 4}, {3, 4}, kLivePeriod));
}

TEST(ZoomerAim, AimedPointFollowsTheAimAndStaysAfterTheClick)
{
    ZoomerAim aim(false, {640, 512});
    // A fixed aim ignores the pointer passed in and returns its starting point.
    EXPECT_EQ(aim.Point({3, 4}), QPoint(640, 512));
    EXPECT_TRUE(aim.ShowsHint());
    // Live at every tick, whatever the speed: the screen changes under a fixed point.
    EXPECT_TRUE(aim.TickDraws({640, 512}, {640, 512}, 60));
    aim.AimAt({1, 1}, true);  // not aiming: ignored
    EXPECT_EQ(aim.Point({}), QPoint(640, 512));

    const struct Step {
        const char* what;
        QPoint point;
        bool done;
        QPoint shown;
        bool aiming, hint;
    } steps[] = {
        {"move", {100, 200}, false, {100, 200}, true, true},
        {"move on", {101, 203}, false, {101, 203}, true, true},
        {"click", {102, 203}, true, {102, 203}, false, false},
    };
    // AimsOnClick is true only while not aiming; StartAiming turns it off until the aim ends.
    EXPECT_TRUE(aim.AimsOnClick());
    aim.StartAiming();
    EXPECT_FALSE(aim.AimsOnClick());
    for (const Step& s : steps) {
        aim.AimAt(s.point, s.done);
        EXPECT_EQ(aim.Point({}), s.shown) << s.what;
        EXPECT_EQ(aim.IsAiming(), s.aiming) << s.what;
        EXPECT_EQ(aim.ShowsHint(), s.hint) << s.what;
    }
}

TEST(ZoomerAim, CancelledAimKeepsThePointFromBefore)
{
    ZoomerAim aim(false, {640, 512});
    aim.StartAiming();
    aim.AimAt({10, 10}, true);
    aim.StartAiming();
    aim.AimAt({500, 20}, false);
    EXPECT_EQ(aim.Point({}), QPoint(500, 20));
    // Cancelling goes back to the last aim finished with a click, 10, 10, not to the starting 640,
    // 512.
    aim.CancelAiming();
    EXPECT_EQ(aim.Point({}), QPoint(10, 10));
    EXPECT_FALSE(aim.IsAiming());
    EXPECT_TRUE(aim.AimsOnClick());
}

TEST(ZoomerAim, HintSaysHowToAimAndWhatIsStill)
{
    // The hint says how to aim; a note, when given, follows in parentheses.
    EXPECT_EQ(
        ZoomerAimHint(""),
        "This desktop does not tell where the pointer is: click here, then click what to magnify");
    EXPECT_EQ(
        ZoomerAimHint("still pictures only"),
        "This desktop does not tell where the pointer is: click here, then click what to magnify "
        "(still pictures only)");
}

}  // namespace
