/*
 * Checks the panel's fixed-width coordinate and zoom texts and the cycle of selection colours.
 */
#include "color/core/PickPanelText.h"

#include <gtest/gtest.h>

namespace {

TEST(PickPanelText, Coordinates)
{
    EXPECT_EQ(CoordinatesText(0, 0), "X{   0} Y{   0}");
    EXPECT_EQ(CoordinatesText(1279, 1023), "X{1279} Y{1023}");
    // Each number is right-aligned in four places, sign included.
    EXPECT_EQ(CoordinatesText(-5, 12), "X{  -5} Y{  12}");
}

TEST(PickPanelText, ZoomLabel) { EXPECT_EQ(ZoomLabelText(4), "4x   "); }

TEST(PickPanelText, SelectionColourCyclesBlueGreenRed)
{
    SelectionColorCycle cycle;
    EXPECT_EQ(cycle.Current(), MakeColor(0, 0, 200));
    // The first click leaves the starting blue for a brighter one; after red it returns to that
    // blue, a cycle of three.
    const Color expected[] = {MakeColor(0, 0, 250), MakeColor(0, 128, 0), MakeColor(250, 0, 0),
                              MakeColor(0, 0, 250)};
    for (Color c : expected)
        EXPECT_EQ(cycle.Click(), c);
}

}  // namespace
