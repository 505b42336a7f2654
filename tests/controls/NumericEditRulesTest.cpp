/*
 * Tests the pure rules behind the numeric edit: whether a typed character is kept within a minimum
 * and maximum, reading a leading integer, mapping between values, slider positions 0..100 and
 * pixel x, and where the slider popup sits under its arrow. kTyping gives each edit as text,
 * selection, character and range, with the expected verdict.
 */
#include "controls/core/NumericEditRules.h"

#include <gtest/gtest.h>

namespace {

struct TypingCase {
    const char* name;
    const char* text;
    int selStart, selEnd;
    char ch;
    int minimum, maximum;
    bool accepted;
};

// "6 after 25" would make 256, over 255, so it is refused. With "255" and 1..3 selected, only "2"
// is left and typing 9 judges 29. The last two rows show that the digit is judged at the end:
// caret 0 in "1" still judges 19, and "10" judges 109, which is over 100.
constexpr TypingCase kTyping[] = {
    {"2 into empty", "", 0, 0, '2', 0, 255, true},
    {"5 after 2", "2", 1, 1, '5', 0, 255, true},
    {"6 after 25 leaves 256", "25", 2, 2, '6', 0, 255, false},
    {"5 after 25 is 255", "25", 2, 2, '5', 0, 255, true},
    {"digit replaces whole selection", "255", 0, 3, '7', 0, 255, true},
    {"selection removed before judging", "255", 1, 3, '9', 0, 255, true},
    {"letter dropped", "1", 1, 1, 'a', 0, 255, false},
    {"minus where the range holds 0", "", 0, 0, '-', 0, 255, true},
    {"minus where it does not", "", 0, 0, '-', 1, 100, false},
    {"negative digit in range", "-", 1, 1, '5', -100, 100, true},
    {"negative digit out of range", "-", 1, 1, '5', 0, 255, false},
    {"appended at the end whatever the caret", "1", 0, 0, '9', 0, 100, true},
    {"appended at the end, too big", "10", 0, 0, '9', 0, 100, false},
};

TEST(NumericEditRules, TypedCharacters)
{
    for (const auto& c : kTyping)
        EXPECT_EQ(AcceptsTypedChar(QString::fromLatin1(c.text), c.selStart, c.selEnd, QChar(c.ch),
                                   c.minimum, c.maximum),
                  c.accepted)
            << c.name;
}

TEST(NumericEditRules, LeadingNumberReadsLikeAtoi)
{
    // Text after the digits is ignored, and results past the int range are held at the int limits,
    // 2147483647 and -2147483648.
    struct {
        const char* text;
        int value;
    } cases[] = {{"", 0},
                 {"-", 0},
                 {"12ab", 12},
                 {"  42", 42},
                 {"-7", -7},
                 {"+3", 3},
                 {"x1", 0},
                 {"99999999999999", 2147483647},
                 {"-99999999999999", -2147483647 - 1}};
    for (const auto& c : cases)
        EXPECT_EQ(LeadingNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(NumericEditRules, SlideMapping)
{
    // 128 * 100 / 255 is 50.2, truncated to 50; going back, 50 * 255 / 100 is 127.5, giving 127,
    // so a round trip can lose one.
    EXPECT_EQ(SlidePositionForValue(128, 0, 255), 50);
    EXPECT_EQ(SlideValueForPosition(0, 0, 255), 0);
    EXPECT_EQ(SlideValueForPosition(100, 0, 255), 255);
    EXPECT_EQ(SlideValueForPosition(50, 0, 255), 127);
    EXPECT_EQ(SlideValueForPosition(100, 0, 100), 100);
    EXPECT_EQ(SlidePositionForValue(5, 5, 5), 0);  // no width: never divides by zero
    // Pixel x 60 gives position 50, x 10 gives 0 and anything left of it is held at 0; x 119 is
    // held at 100.
    EXPECT_EQ(SlidePositionForX(-4), 0);
    EXPECT_EQ(SlidePositionForX(10), 0);
    EXPECT_EQ(SlidePositionForX(60), 50);
    EXPECT_EQ(SlidePositionForX(119), 100);
}

TEST(NumericEditRules, PopupSitsUnderTheArrow)
{
    // Arrow 13 wide at screen x 200..212, bottom edge at y 119.
    const QRect arrow(200, 100, 13, 20);
    // The popup is 120 by 14 and starts 3 pixels below the arrow's bottom edge, 119 + 3 = 122; its
    // left edge is 206 - 50 - 10 = 146.
    const QRect popup = SlidePopupRect(arrow, 50);
    EXPECT_EQ(popup, QRect(200 + 6 - 50 - 10, 122, 120, 14));
    // The thumb tip (position + 10) is under the arrow's centre.
    EXPECT_EQ(popup.left() + 50 + 10, arrow.left() + 6);
}

}  // namespace
