#include "app/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr char kInstanceName[] = "Yqczpx0xLNDUGM86789";
constexpr QByteArrayView kShowRequest = "show\n";
constexpr int kConnectTimeoutMs = 1000;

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
    if (m_path.isEmpty()) {
        std::fprintf(stderr, "huelet: running without single instance: %s\n", qPrintable(m_problem));
        return Role::Failed;
    }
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
        QTimer::singleShot(kReadTimeoutMs, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { Serve(socket); });
    }
}

void SingleInstance::Serve(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() >= kMaxRequestBytes) {  // no request is that long
            socket->abort();
            socket->deleteLater();
        }
        return;
    }
    const QByteArray request = socket->readLine(kMaxRequestBytes + 1);
    if (request == kShowRequest.toByteArray()) {
        socket->write("ok\n");
        socket->flush();
        emit activationRequested();
    }
    socket->disconnectFromServer();
}
