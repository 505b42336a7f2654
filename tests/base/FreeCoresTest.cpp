#include "base/FreeCores.h"

#include <gtest/gtest.h>

TEST(FreeCores, OnlineProcessorsLessTheOtherRunnableThreads)
{
    struct Case {
        const char* loadavg;
        int online, free;
    };
    const Case cases[] = {
        {"0.42 0.30 0.25 1/118 4242\n", 2, 2},  // only the reader runs
        {"0.42 0.30 0.25 2/118 4242\n", 2, 1},
        {"11.2 10.9 9.80 12/140 4242\n", 2, 1},  // never fewer than one
        {"3.00 2.00 1.00 3/200 17\n", 8, 6},
        {"0.00 0.00 0.00 1/1 1", 0, 1},  // no processor count at all
        // Not what the kernel writes: the online processors alone.
        {"", 4, 4},
        {"0.42 0.30 0.25", 4, 4},
        {"0.42 0.30 0.25 x/118 1", 4, 4},
        {"0.42 0.30 0.25 3", 4, 4},
        {"0.42 0.30 0.25 0/118 1", 4, 4},
        {"0.42 0.30 0.25 99999999999999999999/1 1", 4, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FreeCores(c.loadavg, c.online), c.free) << '"' << c.loadavg << '"';
    EXPECT_GE(FreeCores(), 1);
}
