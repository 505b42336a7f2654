/*
 * Checks the text pieces a snapshot listing is made of: padded icon positions, the icon count line
 * and its empty forms, the made date in local time, and escaping of names before they reach a
 * terminal.
 */
#include "snapshot/core/SnapshotText.h"
#include "base/TerminalText.h"

#include <gtest/gtest.h>

TEST(SnapshotText, PositionsAndCount)
{
    struct Case {
        int x, y;
        const char* want;
    };
    // Each coordinate is right-aligned to four columns with no space after the comma; 12345 is
    // wider than four, so the field grows instead of being cut.
    const Case cases[] = {{10, 5, "  10,   5"},
                          {10, 70, "  10,  70"},
                          {-12, 1024, " -12,1024"},
                          {12345, 0, "12345,   0"}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatIconPosition(c.x, c.y), QString::fromLatin1(c.want)) << c.want;
    // The empty forms differ from the filled ones ("Icon" singular, no number), so they are
    // checked as constants.
    EXPECT_EQ(FormatIconCount(2), QStringLiteral("Icons :  2  "));
    EXPECT_EQ(QString::fromLatin1(kIconCountEmpty), QStringLiteral("Icon :   "));
    EXPECT_EQ(QString::fromLatin1(kDateLineEmpty), QStringLiteral(" Date:"));
}

TEST(SnapshotText, MadeDateInLocalTime)
{
    const QDateTime local(QDate(2006, 1, 2), QTime(9, 5, 7), Qt::LocalTime);
    EXPECT_EQ(FormatMadeDate(local), QStringLiteral(" Made Date: 2006/01/02 09:05:07"));
    // The same moment given in UTC prints the same local wall time, so the date is converted to
    // local time before formatting.
    EXPECT_EQ(FormatMadeDate(local.toUTC()), QStringLiteral(" Made Date: 2006/01/02 09:05:07"));
}

TEST(SnapshotText, ControlCharactersAreEscapedForTheTerminal)
{
    struct Case {
        std::string_view in;
        const char* want;
    };
    // C0 controls and DEL become \n, \t, \r or \xNN, a backslash is doubled so escapes cannot be
    // forged, the C1 byte pair c2 9b and invalid or overlong UTF-8 are escaped byte by byte, valid
    // accented text stays, and the NUL case passes an explicit length.
    const Case cases[] = {
        {"file one.txt", "file one.txt"},
        {"été ü.txt", "été ü.txt"},
        {"a\n0\t0\tforged\r", "a\\n0\\t0\\tforged\\r"},
        {"\x1b[2J\x07\x7f", "\\x1b[2J\\x07\\x7f"},
        {"back\\slash", "back\\\\slash"},
        {"c1 \xc2\x9b csi", "c1 \\xc2\\x9b csi"},
        {"bad \xff\xc3 utf-8", "bad \\xff\\xc3 utf-8"},
        {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},
        {std::string_view("nul\0in", 6), "nul\\x00in"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EscapeControlCharacters(c.in), c.want) << c.want;
}
