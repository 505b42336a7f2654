#include "platform/portal/PortalRequest.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <memory>

// A screenshot slow to come is put down to a question of another request of
// ours while one is unanswered, so the count must drop however a request ends.
TEST(PortalRequest, CountsRequestsUntilAnsweredRefusedOrGone)
{
    const QString cast = QStringLiteral("org.freedesktop.portal.ScreenCast");
    const QString shot = QStringLiteral("org.freedesktop.portal.Screenshot");
    // A connection never made: every call is refused, through the event loop.
    const QDBusConnection bus(QStringLiteral("huelet-test-not-connected"));
    ASSERT_FALSE(bus.isConnected());
    int answers = 0;
    QString refusal;
    auto refused = std::make_unique<portal::PendingRequest>(
        bus, portal::Call{cast, QStringLiteral("CreateSession"), {}, {}},
        [&](const portal::Answer& a) {
            ++answers;
            refusal = a.refused;
        });
    auto gone = std::make_unique<portal::PendingRequest>(
        bus, portal::Call{cast, QStringLiteral("SelectSources"), {}, {}},
        [&](const portal::Answer&) { ++answers; });
    EXPECT_EQ(portal::PendingRequest::UnderWay(cast), 2);
    EXPECT_EQ(portal::PendingRequest::UnderWay(shot), 0);

    gone.reset();
    EXPECT_EQ(portal::PendingRequest::UnderWay(cast), 1) << "a request dropped unanswered";
    QElapsedTimer waited;
    waited.start();
    while (answers == 0 && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(refusal.isEmpty());
    EXPECT_EQ(portal::PendingRequest::UnderWay(cast), 0) << "a refused request";
    refused.reset();
    EXPECT_EQ(portal::PendingRequest::UnderWay(cast), 0) << "counted down twice";
}
