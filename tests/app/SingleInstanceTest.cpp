#include "app/SingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <vector>

namespace {

bool WaitUntil(const std::function<bool()>& done, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A later start, as another process makes it: in a thread of its own while
// this one serves the running instance's events (or, `serve` false, while
// the running instance answers nothing).
SingleInstance::Role StartBeside(const QString& name, bool serve = true)
{
    auto role = std::async(std::launch::async, [name] { return SingleInstance(name).Start(); });
    while (serve && role.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return role.get();
}

// Runs with no XDG_RUNTIME_DIR and a temporary folder of its own, as on a
// machine where /tmp is all there is.
class SingleInstanceTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_runtime = qgetenv("XDG_RUNTIME_DIR");
        m_tmp = qgetenv("TMPDIR");
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(m_dir.path()));
    }
    void TearDown() override
    {
        qputenv("XDG_RUNTIME_DIR", m_runtime);
        if (m_tmp.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_tmp);
    }
    QString Folder() const { return m_dir.filePath(QStringLiteral("huelet-%1").arg(::getuid())); }

    QTemporaryDir m_dir;
    QByteArray m_runtime;
    QByteArray m_tmp;
};

TEST_F(SingleInstanceTest, SocketLivesInAPrivateFolder)
{
    SingleInstance first(QStringLiteral("test"));
    ASSERT_EQ(first.Start(), SingleInstance::Role::First);
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(Folder()).constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(QFile::exists(Folder() + QStringLiteral("/test")));
    int shown = 0;
    QObject::connect(&first, &SingleInstance::activationRequested, [&] { ++shown; });
    EXPECT_EQ(StartBeside(QStringLiteral("test")), SingleInstance::Role::HandedOver);
    EXPECT_TRUE(WaitUntil([&] { return shown == 1; }));
}

// A folder another user could have made or entered is not used: no hand-over
// to whoever listens there, no waiting on a planted lock.
TEST_F(SingleInstanceTest, PlantedFoldersAreRefused)
{
    const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkdir(elsewhere));
    ::chmod(QFile::encodeName(elsewhere).constData(), 0700);
    ASSERT_TRUE(QFile::link(elsewhere, Folder()));
    SingleInstance linked(QStringLiteral("test"));
    EXPECT_EQ(linked.Start(), SingleInstance::Role::Failed);
    EXPECT_FALSE(QFile::exists(elsewhere + QStringLiteral("/test")));
    ASSERT_TRUE(QFile::remove(Folder()));

    ASSERT_TRUE(QDir().mkdir(Folder()));
    ::chmod(QFile::encodeName(Folder()).constData(), 0777);
    SingleInstance open(QStringLiteral("test"));
    EXPECT_EQ(open.Start(), SingleInstance::Role::Failed);
    EXPECT_FALSE(QFile::exists(Folder() + QStringLiteral("/test")));
}

// A runtime folder too deep for a socket's address turns the single
// instance off, and the start says so.
TEST_F(SingleInstanceTest, RuntimeFolderTooLongForASocketIsReported)
{
    const QString runtime = m_dir.filePath(QString(120, QLatin1Char('r')));
    ASSERT_TRUE(QDir().mkdir(runtime));
    ::chmod(QFile::encodeName(runtime).constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    SingleInstance deep(QStringLiteral("test"));
    testing::internal::CaptureStderr();
    EXPECT_EQ(deep.Start(), SingleInstance::Role::Failed);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "huelet: running without single instance: '" + runtime.toStdString() +
                        "/test' is too long for a socket's address\n");
}

TEST_F(SingleInstanceTest, ConnectionsAreBounded)
{
    SingleInstance server(QStringLiteral("test"));
    ASSERT_EQ(server.Start(), SingleInstance::Role::First);
    const QString path = Folder() + QStringLiteral("/test");
    auto connectOne = [&] {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(path);
        EXPECT_TRUE(socket->waitForConnected(1000));
        return socket;
    };
    // A request without end is cut off, not buffered.
    auto flood = connectOne();
    flood->write(QByteArray(1 << 20, 'x'));
    EXPECT_TRUE(WaitUntil([&] { return flood->state() == QLocalSocket::UnconnectedState; }));
    // More connections than the cap: the extra ones are closed at once, and
    // idle ones go after the read time-out.
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < SingleInstance::kMaxConnections + 4; ++i)
        idle.push_back(connectOne());
    auto connected = [&] {
        int n = 0;
        for (const auto& socket : idle)
            n += socket->state() == QLocalSocket::ConnectedState;
        return n;
    };
    EXPECT_TRUE(WaitUntil([&] { return connected() <= SingleInstance::kMaxConnections; }));
    EXPECT_TRUE(WaitUntil([&] { return connected() == 0; }, SingleInstance::kReadTimeoutMs + 4000));
    // And the listener still serves a real request.
    int shown = 0;
    QObject::connect(&server, &SingleInstance::activationRequested, [&] { ++shown; });
    EXPECT_EQ(StartBeside(QStringLiteral("test")), SingleInstance::Role::HandedOver);
    EXPECT_TRUE(WaitUntil([&] { return shown == 1; }));
}

// While every connection is held a later start is turned away at once; it
// tries again until one is free (the held ones time out) and is heard.
TEST_F(SingleInstanceTest, LaterStartWaitsForAFreeConnection)
{
    SingleInstance server(QStringLiteral("test"));
    ASSERT_EQ(server.Start(), SingleInstance::Role::First);
    int shown = 0;
    QObject::connect(&server, &SingleInstance::activationRequested, [&] { ++shown; });
    std::vector<std::unique_ptr<QLocalSocket>> held;
    for (int i = 0; i < SingleInstance::kMaxConnections; ++i) {
        held.push_back(std::make_unique<QLocalSocket>());
        held.back()->connectToServer(Folder() + QStringLiteral("/test"));
        ASSERT_TRUE(held.back()->waitForConnected(1000));
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(StartBeside(QStringLiteral("test")), SingleInstance::Role::HandedOver);
    EXPECT_TRUE(WaitUntil([&] { return shown == 1; }));
}

// An instance that takes no request is not taken for one that did: the
// later start gives up after a bounded time and says so.
TEST_F(SingleInstanceTest, UnansweredStartIsReported)
{
    SingleInstance server(QStringLiteral("test"));
    ASSERT_EQ(server.Start(), SingleInstance::Role::First);
    EXPECT_EQ(StartBeside(QStringLiteral("test"), false), SingleInstance::Role::Unreachable);
}

}  // namespace
