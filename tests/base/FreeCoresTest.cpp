/*
 * Checks how a kernel load-average line is read: its "running/total" field gives the runnable
 * threads other than the reader, and together with the one-minute average it decides whether the
 * online processors are taken.
 */
#include "base/FreeCores.h"

#include <gtest/gtest.h>

TEST(FreeCores, OtherRunnableThreadsFromTheKernelsCount)
{
    struct Case {
        const char* loadavg;
        int others;
    };
    // Running minus one: "12/140" gives 11. A zero running count, a missing slash, a non-number or
    // a count too big for an int gives -1.
    const Case cases[] = {
        {"0.42 0.30 0.25 1/118 4242\n", 0},  // only the reader runs
        {"0.42 0.30 0.25 2/118 4242\n", 1},
        {"11.2 10.9 9.80 12/140 4242\n", 11},
        {"0.00 0.00 0.00 1/1 1", 0},
        // Not what the kernel writes.
        {"", -1},
        {"0.42 0.30 0.25", -1},
        {"0.42 0.30 0.25 x/118 1", -1},
        {"0.42 0.30 0.25 3", -1},
        {"0.42 0.30 0.25 0/118 1", -1},
        {"0.42 0.30 0.25 99999999999999999999/1 1", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OtherRunnableThreads(c.loadavg), c.others) << '"' << c.loadavg << '"';
    EXPECT_GE(OtherRunnableThreads(), 0);
    EXPECT_GE(FreeCores(), 1);
}

TEST(FreeCores, ProcessorsTakenNowAndForAMinute)
{
    struct Case {
        const char* loadavg;
        int online;
        bool taken;
    };
    // The cases expect "taken" only when both the other runnable threads and the one-minute
    // average reach the online count. "2.00 … 3/118" on 2 processors is taken, "3.90 … 5/118" on 4
    // is not, and an unreadable line is never taken.
    const Case cases[] = {
        {"0.90 1.10 1.20 1/118 4242\n", 2, false},  // quiet
        {"0.90 1.10 1.20 3/118 4242\n", 2, false},  // a passing moment
        {"8.50 6.20 3.00 1/118 4242\n", 2, false},  // a load that has just stopped
        {"8.50 6.20 3.00 9/118 4242\n", 2, true},
        {"2.00 1.00 0.50 3/118 4242\n", 2, true},
        {"3.90 1.00 0.50 5/118 4242\n", 4, false},
        {"x 1.00 0.50 9/118 4242\n", 2, false},  // not what the kernel writes
        {"9.00 1.00 0.50 9", 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProcessorsTaken(c.loadavg, c.online), c.taken) << '"' << c.loadavg << '"';
}
