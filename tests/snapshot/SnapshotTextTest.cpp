#include "snapshot/core/SnapshotText.h"

#include <gtest/gtest.h>

TEST(SnapshotText, PositionsAndCount)
{
    struct Case {
        int x, y;
        const char* want;
    };
    const Case cases[] = {
        {10, 5, "  10,   5"}, {10, 70, "  10,  70"}, {-12, 1024, " -12,1024"}, {12345, 0, "12345,   0"}};
    for (const Case& c : cases)
        EXPECT_EQ(FormatIconPosition(c.x, c.y), QString::fromLatin1(c.want)) << c.want;
    EXPECT_EQ(FormatIconCount(2), QStringLiteral("Icons :  2  "));
    EXPECT_EQ(QString::fromLatin1(kIconCountEmpty), QStringLiteral("Icon :   "));
    EXPECT_EQ(QString::fromLatin1(kDateLineEmpty), QStringLiteral(" Date:"));
}

TEST(SnapshotText, MadeDateInLocalTime)
{
    const QDateTime local(QDate(2006, 1, 2), QTime(9, 5, 7), Qt::LocalTime);
    EXPECT_EQ(FormatMadeDate(local), QStringLiteral(" Made Date: 2006/01/02 09:05:07"));
    EXPECT_EQ(FormatMadeDate(local.toUTC()), QStringLiteral(" Made Date: 2006/01/02 09:05:07"));
}
