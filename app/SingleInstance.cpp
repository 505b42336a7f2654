#include "app/SingleInstance.h"

#include "app/InstanceRequest.h"
#include "base/LocalSocket.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr char kInstanceName[] = "Yqczpx0xLNDUGM86789";
constexpr QByteArrayView kShowRequest = "show\n";
constexpr int kConnectTimeoutMs = 1000;
constexpr unsigned long kBusyRetryMs = 100;
// "image <bytes>\n" and then that many bytes of PNG; bounded so a broken
// peer cannot make us buffer without end.
constexpr QByteArrayView kImageRequest = "image ";
constexpr qint64 kMaxImageBytes = qint64(256) * 1024 * 1024;
constexpr int kImageTimeoutMs = 10000;
constexpr qint64 kReadChunkBytes = qint64(1) << 20;

// A real folder (not a link), owned by this user, that no one else may enter;
// otherwise the reason.
QString CheckPrivate(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("'%1': %2").arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("'%1' is not a folder").arg(path);
    if (info.st_uid != ::getuid())
        return QStringLiteral("'%1' belongs to another user").arg(path);
    if ((info.st_mode & 077) != 0)
        return QStringLiteral("'%1' is open to other users").arg(path);
    return {};
}

// Where the socket and its lock go; empty with the reason when nowhere safe.
QString PrivateFolder(QString* problem)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && CheckPrivate(runtime).isEmpty())
        return runtime;
    const QString folder = QDir::tempPath() + QStringLiteral("/huelet-%1").arg(::getuid());
    ::mkdir(QFile::encodeName(folder).constData(), 0700);  // or it is there already: checked below
    *problem = CheckPrivate(folder);
    return problem->isEmpty() ? folder : QString();
}

constexpr int kLockWaitMs = 5000;

// The lock that lets one start at a time remove a stale socket and listen:
// an advisory lock on a file beside the socket, which the system lets go
// when its holder ends however it ends, so a crash never leaves it held.
class StartLock {
public:
    StartLock(const QString& path, int waitMs)
        : m_fd(::open(QFile::encodeName(path).constData(),
                      O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600))
    {
        const QDeadlineTimer deadline(waitMs);
        while (m_fd >= 0 && !m_held) {
            m_held = ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
            if (!m_held && (errno != EWOULDBLOCK || deadline.hasExpired()))
                break;
            if (!m_held)
                QThread::msleep(10);
        }
    }
    ~StartLock()
    {
        if (m_fd >= 0)
            ::close(m_fd);  // and with it the lock
    }
    StartLock(const StartLock&) = delete;
    StartLock& operator=(const StartLock&) = delete;
    bool Held() const { return m_held; }

private:
    int m_fd;
    bool m_held = false;
};

// A path in the file system's encoding, as sockets take it.
std::string NativePath(const QString& path) { return QFile::encodeName(path).toStdString(); }

std::string_view Bytes(QByteArrayView bytes) { return {bytes.data(), std::size_t(bytes.size())}; }

}  // namespace

// One accepted connection: what it sent so far, and how long it may take.
class SingleInstance::Connection : public QObject {
public:
    Connection(int fd, QObject* parent)
        : QObject(parent), fd(fd), readable(fd, QSocketNotifier::Read, this)
    {
        deadline.setSingleShot(true);
    }
    ~Connection() override { Drop(); }
    // The peer hears the end at once; the object goes when the loop next runs.
    void Close()
    {
        Drop();
        deleteLater();
    }
    void Reply(QByteArrayView answer)
    {
        SendAll(fd, Bytes(answer), kConnectTimeoutMs);
        Close();
    }

    int fd;
    QSocketNotifier readable;
    QTimer deadline{this};
    QByteArray bytes;
    qint64 imageBytes = -1;  // once an image request was read

private:
    void Drop()
    {
        readable.setEnabled(false);
        deadline.stop();
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

SingleInstance::SingleInstance(const QString& name, QObject* parent) : QObject(parent)
{
    const QString folder = PrivateFolder(&m_problem);
    if (folder.isEmpty())
        return;
    const QString path = folder + QLatin1Char('/') + name;
    if (FitsLocalAddress(NativePath(path)))
        m_path = path;
    else
        m_problem = QStringLiteral("'%1' is too long for a socket's address").arg(path);
}

SingleInstance::~SingleInstance()
{
    if (m_listener >= 0) {
        ::close(m_listener);
        ::unlink(QFile::encodeName(m_path).constData());
    }
}

QString SingleInstance::DefaultName()
{
    // A name shared by all users would let one user's instance block another's.
    return QStringLiteral("%1-%2").arg(QLatin1String(kInstanceName)).arg(::getuid());
}

SingleInstance::Reach SingleInstance::HandOver()
{
    // A listener whose connections are all held accepts and closes at once:
    // that is no hand-over, so it is tried again for a bounded time.
    QDeadlineTimer deadline(kBusyWaitMs);
    for (;;) {
        const Descriptor socket(ConnectLocal(NativePath(m_path), kConnectTimeoutMs));
        if (socket.Get() < 0)
            return Reach::NoListener;
        const int wait =
            static_cast<int>(std::clamp<qint64>(deadline.remainingTime(), 1, kConnectTimeoutMs));
        // The reply says the running instance took the request.
        if (SendAll(socket.Get(), Bytes(kShowRequest), kConnectTimeoutMs) &&
            ReceiveLine(socket.Get(), 16, wait) == "ok\n")
            return Reach::Shown;
        if (deadline.hasExpired())
            return Reach::Busy;
        QThread::msleep(kBusyRetryMs);
    }
}

SingleInstance::Role SingleInstance::Start()
{
    if (m_path.isEmpty()) {
        std::fprintf(stderr, "huelet: running without single instance: %s\n",
                     qPrintable(m_problem));
        return Role::Failed;
    }
    Reach reach = HandOver();
    if (reach == Reach::NoListener) {
        const StartLock lock(m_path + QStringLiteral(".lock"), kLockWaitMs);
        if (!lock.Held())
            return Role::Failed;
        // Another start may have begun listening while we waited for the lock.
        reach = HandOver();
        if (reach == Reach::NoListener) {
            ::unlink(
                QFile::encodeName(m_path).constData());  // left by a crash: nobody answers on it
            m_listener = ListenLocal(NativePath(m_path), SOMAXCONN);
            if (m_listener < 0)
                return Role::Failed;
            m_accepting = new QSocketNotifier(m_listener, QSocketNotifier::Read, this);
            connect(m_accepting, &QSocketNotifier::activated, this,
                    &SingleInstance::AcceptConnections);
            return Role::First;
        }
    }
    if (reach == Reach::Busy) {
        std::fprintf(stderr, "huelet: could not reach the running Huelet; try again in a moment\n");
        return Role::Unreachable;
    }
    return Role::HandedOver;
}

SingleInstance::Delivery SingleInstance::SendImage(const QByteArray& png)
{
    const Descriptor socket(ConnectLocal(NativePath(m_path), kConnectTimeoutMs));
    if (socket.Get() < 0)
        return Delivery::NoInstance;
    const QByteArray head = kImageRequest.toByteArray() + QByteArray::number(png.size()) + '\n';
    if (!SendAll(socket.Get(), Bytes(head), kImageTimeoutMs) ||
        !SendAll(socket.Get(), Bytes(png), kImageTimeoutMs))
        return Delivery::Refused;
    return ReceiveLine(socket.Get(), 16, kImageTimeoutMs) == "ok\n" ? Delivery::Delivered
                                                                    : Delivery::Refused;
}

void SingleInstance::AcceptConnections()
{
    for (;;) {
        const int fd = ::accept4(m_listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0)
            return;
        if (m_connections >= kMaxConnections) {
            ::close(fd);
            continue;
        }
        ++m_connections;
        auto* connection = new Connection(fd, this);
        connect(connection, &QObject::destroyed, this, [this] { --m_connections; });
        connect(&connection->deadline, &QTimer::timeout, connection, &Connection::Close);
        connection->deadline.start(kReadTimeoutMs);
        connect(&connection->readable, &QSocketNotifier::activated, this,
                [this, connection] { Serve(connection); });
    }
}

void SingleInstance::Serve(Connection* connection)
{
    // Never more than the request line, then never more than its picture.
    const qint64 room = connection->imageBytes < 0
                            ? kMaxRequestBytes - connection->bytes.size()
                            : connection->imageBytes - connection->bytes.size();
    const qsizetype had = connection->bytes.size();
    // A chunk at a time: the buffer grows as the picture comes, not by its
    // announced size at once.
    connection->bytes.resize(had + qsizetype(std::clamp<qint64>(room, 1, kReadChunkBytes)));
    const ssize_t got = ::recv(connection->fd, connection->bytes.data() + had,
                               std::size_t(connection->bytes.size() - had), 0);
    connection->bytes.resize(had + qsizetype(std::max<ssize_t>(got, 0)));
    if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
        return;
    if (got <= 0 || room <= 0) {  // closed, failed, or a request line longer than any
        connection->Close();
        return;
    }
    if (connection->imageBytes < 0) {
        const qsizetype end = connection->bytes.indexOf('\n');
        if (end < 0) {
            if (connection->bytes.size() >= kMaxRequestBytes)  // no request line is that long
                connection->Close();
            return;
        }
        const InstanceRequest request =
            ParseInstanceRequest(connection->bytes.left(end + 1), kMaxImageBytes);
        connection->bytes.remove(0, end + 1);
        if (request.kind == InstanceRequest::Kind::Show) {
            connection->Reply("ok\n");
            emit activationRequested();
            return;
        }
        if (request.kind != InstanceRequest::Kind::Image) {
            connection->Close();
            return;
        }
        // The picture follows: the time a picture that size takes.
        connection->imageBytes = request.imageBytes;
        connection->deadline.start(kImageTimeoutMs);
    }
    if (connection->bytes.size() < connection->imageBytes)
        return;
    const QImage image =
        QImage::fromData(connection->bytes.left(qsizetype(connection->imageBytes)), "PNG");
    connection->Reply(image.isNull() ? "bad\n" : "ok\n");
    if (!image.isNull())
        emit imageReceived(image);
}
