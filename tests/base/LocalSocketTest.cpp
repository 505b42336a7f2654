/*
 * Checks bounded reads from a local stream socket against a connected socketpair, each read
 * limited both in bytes and in wait, and the length check on socket paths.
 */
#include "base/LocalSocket.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <string>

namespace {

// Two connected ends; `peer` writes what the case sends, then may close.
struct Pair {
    Pair() { EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds), 0); }
    // Closes only the ends still open; Send sets a closed end to -1 so it is not closed twice.
    ~Pair()
    {
        for (int fd : fds)
            if (fd >= 0)
                ::close(fd);
    }
    void Send(const std::string& bytes, bool thenClose)
    {
        ASSERT_TRUE(SendAll(fds[1], bytes, 1000));
        if (thenClose) {
            ::close(fds[1]);
            fds[1] = -1;
        }
    }
    int fds[2] = {-1, -1};
};

// Bounds how long each read may wait, which is how long the cases without further bytes take.
constexpr int kShortWaitMs = 50;

TEST(LocalSocket, ReadsAsMuchAsWasAskedAndNoMore)
{
    // The three reads run in turn on one socket, so each case shows what the earlier read
    // consumed. "123456789\n" fails the 8-byte line yet takes "12345678", which leaves "9\nab" for
    // the four and "cd" for the end. With the peer still open, ReceiveToEnd stops once its 6 bytes
    // are filled.
    const struct {
        const char* what;
        std::string sent;
        bool closed;
        std::string line;      // ReceiveLine at most 8
        std::string exactly4;  // ReceiveExactly 4, "-" when it fails
        std::string toEnd;     // then ReceiveToEnd at most 6
    } cases[] = {
        {"a line", "ok\n", true, "ok\n", "-", ""},
        {"a line then more", "ok\nrest of it", true, "ok\n", "rest", " of it"},
        {"no newline before the end", "ok", true, "", "-", ""},
        {"a line longer than asked", "123456789\nabcd", true, "", "9\nab", "cd"},
        {"the peer still there", "ok\nabcdefghijk", false, "ok\n", "abcd", "efghij"},
        {"nothing yet", "", false, "", "-", ""},
    };
    for (const auto& c : cases) {
        Pair pair;
        pair.Send(c.sent, c.closed);
        EXPECT_EQ(ReceiveLine(pair.fds[0], 8, kShortWaitMs), c.line) << c.what;
        char four[4];
        EXPECT_EQ(ReceiveExactly(pair.fds[0], four, 4, kShortWaitMs) ? std::string(four, 4)
                                                                     : std::string("-"),
                  c.exactly4)
            << c.what;
        char six[6];
        // ReceiveToEnd returns the count it stored, and that count sizes the string.
        EXPECT_EQ(std::string(six, ReceiveToEnd(pair.fds[0], six, 6, kShortWaitMs)), c.toEnd)
            << c.what;
    }
}

TEST(LocalSocket, AddressesBeyondASocketsRoomAreRefused)
{
    // 107 characters fit and 108 do not: sun_path holds 108 bytes, one of them kept for the
    // terminating NUL.
    EXPECT_TRUE(FitsLocalAddress(std::string(107, 'a')));
    EXPECT_FALSE(FitsLocalAddress(std::string(108, 'a')));
    EXPECT_FALSE(FitsLocalAddress(""));
    EXPECT_EQ(ConnectLocal(std::string(108, 'a'), kShortWaitMs), -1);
    EXPECT_EQ(ConnectLocal("/nonexistent/huelet-socket", kShortWaitMs), -1);
}

}  // namespace
