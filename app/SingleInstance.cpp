#include "app/SingleInstance.h"

#include "app/InstanceRequest.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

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

}  // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent) : QObject(parent)
{
    const QString folder = PrivateFolder(&m_problem);
    if (!folder.isEmpty())
        m_path = folder + QLatin1Char('/') + name;
}

SingleInstance::~SingleInstance() = default;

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
        QLocalSocket socket;
        socket.connectToServer(m_path);
        if (!socket.waitForConnected(kConnectTimeoutMs))
            return Reach::NoListener;
        socket.write(kShowRequest.data(), kShowRequest.size());
        const int wait = static_cast<int>(std::clamp<qint64>(deadline.remainingTime(), 1, kConnectTimeoutMs));
        // The reply says the running instance took the request.
        if (socket.waitForBytesWritten(kConnectTimeoutMs) && socket.waitForReadyRead(wait) &&
            socket.readLine() == "ok\n") {
            socket.disconnectFromServer();
            return Reach::Shown;
        }
        socket.abort();
        if (deadline.hasExpired())
            return Reach::Busy;
        QThread::msleep(kBusyRetryMs);
    }
}

SingleInstance::Role SingleInstance::Start()
{
    if (m_path.isEmpty()) {
        std::fprintf(stderr, "huelet: running without single instance: %s\n", qPrintable(m_problem));
        return Role::Failed;
    }
    Reach reach = HandOver();
    if (reach == Reach::NoListener) {
        QLockFile lock(m_path + QStringLiteral(".lock"));
        if (!lock.tryLock(5000))
            return Role::Failed;
        // Another start may have begun listening while we waited for the lock.
        reach = HandOver();
        if (reach == Reach::NoListener) {
            QLocalServer::removeServer(m_path);
            m_server = new QLocalServer(this);
            m_server->setSocketOptions(QLocalServer::UserAccessOption);
            if (!m_server->listen(m_path))
                return Role::Failed;
            connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::AcceptConnections);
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
    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return Delivery::NoInstance;
    socket.write(kImageRequest.toByteArray() + QByteArray::number(png.size()) + '\n');
    socket.write(png);
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(kImageTimeoutMs))
            return Delivery::Refused;
    if (!socket.waitForReadyRead(kImageTimeoutMs))
        return Delivery::Refused;
    return socket.readLine() == "ok\n" ? Delivery::Delivered : Delivery::Refused;
}

void SingleInstance::AcceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (m_connections >= kMaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        ++m_connections;
        socket->setReadBufferSize(kMaxRequestBytes);
        connect(socket, &QObject::destroyed, this, [this] { --m_connections; });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto* deadline = new QTimer(socket);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        deadline->start(kReadTimeoutMs);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Serve(socket); });
    }
}

void SingleInstance::Serve(QLocalSocket* socket)
{
    const char* const kImageBytes = "imageBytes";
    qint64 imageBytes = socket->property(kImageBytes).isValid() ? socket->property(kImageBytes).toLongLong() : -1;
    if (imageBytes < 0) {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() >= kMaxRequestBytes) {  // no request line is that long
                socket->abort();
                socket->deleteLater();
            }
            return;
        }
        const InstanceRequest request = ParseInstanceRequest(socket->readLine(kMaxRequestBytes + 1), kMaxImageBytes);
        if (request.kind == InstanceRequest::Kind::Show) {
            socket->write("ok\n");
            socket->flush();
            emit activationRequested();
            socket->disconnectFromServer();
            return;
        }
        if (request.kind != InstanceRequest::Kind::Image) {
            socket->disconnectFromServer();
            return;
        }
        imageBytes = request.imageBytes;
        // The picture follows: room for it, and the time a picture that size takes.
        socket->setProperty(kImageBytes, imageBytes);
        socket->setReadBufferSize(imageBytes);
        if (auto* deadline = socket->findChild<QTimer*>())
            deadline->start(kImageTimeoutMs);
    }
    if (socket->bytesAvailable() < imageBytes)
        return;
    const QImage image = QImage::fromData(socket->read(imageBytes), "PNG");
    socket->write(image.isNull() ? "bad\n" : "ok\n");
    socket->flush();
    if (!image.isNull())
        emit imageReceived(image);
    socket->disconnectFromServer();
}
