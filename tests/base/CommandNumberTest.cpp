/*
 * Checks that ParseCommandNumber accepts only plain decimal digits whose value is at most `most`,
 * and gives nullopt for anything else.
 */
#include "base/CommandNumber.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// What --quality (most 100) and --max-megapixels (most 100000) read.
TEST(CommandNumber, DigitsUpToTheMostAndNothingElse)
{
    // Leading zeros are allowed ("007" reads 7). A sign, a space or an exponent is refused, and so
    // is text past the limit or past int's range.
    const struct {
        const char* text;
        int most;
        std::optional<int> value;
    } cases[] = {
        {"0", 100, 0},
        {"100", 100, 100},
        {"007", 100, 7},
        {"0100", 100, 100},
        {"101", 100, {}},
        {"", 100, {}},
        {"-1", 100, {}},
        {"+5", 100, {}},
        {" 5", 100, {}},
        {"5 ", 100, {}},
        {"1e2", 100, {}},
        {"99999999999", 100, {}},
        {"100000", 100000, 100000},
        {"100001", 100000, {}},
        {"2147483647", 100000, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseCommandNumber(c.text, c.most), c.value)
            << '"' << c.text << "\" most " << c.most;
    // A null text reads as no number.
    EXPECT_EQ(ParseCommandNumber(nullptr, 100), std::nullopt);
}

}  // namespace
