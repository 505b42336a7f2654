#include "app/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <memory>

#include <unistd.h>

namespace {

constexpr char kInstanceName[] = "Yqczpx0xLNDUGM86789";
constexpr QByteArrayView kShowRequest = "show\n";
constexpr int kConnectTimeoutMs = 1000;
// "image <bytes>\n" and then that many bytes of PNG; bounded so a broken
// peer cannot make us buffer without end.
constexpr QByteArrayView kImageRequest = "image ";
constexpr qint64 kMaxImageBytes = qint64(256) * 1024 * 1024;
constexpr int kImageTimeoutMs = 10000;

QString SocketDirectory()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && QDir(runtime).exists())
        return runtime;
    return QDir::tempPath();
}

}  // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent), m_path(SocketDirectory() + QLatin1Char('/') + name)
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::DefaultName()
{
    // A name shared by all users would let one user's instance block another's.
    return QStringLiteral("%1-%2").arg(QLatin1String(kInstanceName)).arg(::getuid());
}

bool SingleInstance::HandOver()
{
    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write(kShowRequest.data(), kShowRequest.size());
    if (!socket.waitForBytesWritten(kConnectTimeoutMs))
        return false;
    // The reply says the running instance read the request before we leave.
    socket.waitForReadyRead(kConnectTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

SingleInstance::Role SingleInstance::Start()
{
    if (HandOver())
        return Role::HandedOver;
    QLockFile lock(m_path + QStringLiteral(".lock"));
    if (!lock.tryLock(5000))
        return Role::Failed;
    // Another start may have begun listening while we waited for the lock.
    if (HandOver())
        return Role::HandedOver;
    QLocalServer::removeServer(m_path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_path))
        return Role::Failed;
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::AcceptConnections);
    return Role::First;
}

bool SingleInstance::SendImage(const QByteArray& png)
{
    QLocalSocket socket;
    socket.connectToServer(m_path);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write(kImageRequest.toByteArray() + QByteArray::number(png.size()) + '\n');
    socket.write(png);
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(kImageTimeoutMs))
            return false;
    if (!socket.waitForReadyRead(kImageTimeoutMs))
        return false;
    return socket.readLine() == "ok\n";
}

void SingleInstance::AcceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto imageBytes = std::make_shared<qint64>(-1);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, imageBytes] {
            if (*imageBytes < 0) {
                if (!socket->canReadLine())
                    return;
                const QByteArray request = socket->readLine();
                if (request == kShowRequest.toByteArray()) {
                    socket->write("ok\n");
                    socket->flush();
                    emit activationRequested();
                }
                bool ok = false;
                const qint64 size = request.startsWith(kImageRequest.toByteArray())
                                        ? request.mid(kImageRequest.size()).trimmed().toLongLong(&ok)
                                        : -1;
                if (!ok || size <= 0 || size > kMaxImageBytes) {
                    socket->disconnectFromServer();
                    return;
                }
                *imageBytes = size;
            }
            if (socket->bytesAvailable() < *imageBytes)
                return;
            const QImage image = QImage::fromData(socket->read(*imageBytes), "PNG");
            socket->write(image.isNull() ? "bad\n" : "ok\n");
            socket->flush();
            if (!image.isNull())
                emit imageReceived(image);
            socket->disconnectFromServer();
        });
    }
}
