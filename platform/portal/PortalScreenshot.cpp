#include "platform/portal/PortalScreenshot.h"

#include "platform/portal/PortalAnswer.h"
#include "platform/portal/PortalFile.h"
#include "platform/portal/PortalRequest.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using portal::kPath;
using portal::kService;

// The Response signal of one request; the portal sends it to us alone.
class ResponseWaiter : public QObject {
    Q_OBJECT
public:
    uint response = 2;
    QVariantMap results;
    bool answered = false;
    QEventLoop loop;

public slots:
    void Response(uint code, const QVariantMap& values)
    {
        response = code;
        results = values;
        answered = true;
        loop.quit();
    }
};

QImage ReadPicture(const QUrl& uri, std::time_t requested, std::string& problem)
{
    if (!uri.isLocalFile()) {
        problem = "the desktop portal gave no local file for its screenshot";
        return {};
    }
    const PortalFile file = TakePortalFile(uri.toLocalFile().toStdString(), requested);
    if (!file.problem.empty()) {
        problem = file.problem;
        return {};
    }
    QImage picture = QImage::fromData(file.bytes);
    if (picture.isNull()) {
        problem = "the desktop portal's screenshot " + uri.toLocalFile().toStdString() +
                  " is no picture Huelet can read";
        return {};
    }
    return picture.convertToFormat(QImage::Format_RGB32);
}

// xdg-desktop-portal-wlr saves every screenshot under one name in /tmp;
// a file there of another user's makes each of its requests fail.
std::string ForeignWlrootsFile()
{
    const char* name = "/tmp/out.png";
    struct stat s {};
    return lstat(name, &s) == 0 && s.st_uid != geteuid() ? name : "";
}

// Said once, on the terminal, while the answer is slow to come.
void SayDesktopIsAsking()
{
    static bool said = false;
    if (!said) {
        said = true;
        std::fprintf(stderr,
                     "huelet: the desktop is asking whether Huelet may take screenshots; waiting "
                     "for the answer\n");
    }
}

}  // namespace

PortalShot TakePortalScreenshot(int timeoutMs)
{
    PortalShot shot;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        shot.problem = "no session bus to reach the desktop portal";
        return shot;
    }
    const std::time_t requested = std::time(nullptr);
    QElapsedTimer waited;
    waited.start();
    const QString token = portal::NewToken();
    const QString request = portal::RequestPath(bus, token);
    ResponseWaiter waiter;
    bus.connect(kService, request, QStringLiteral("org.freedesktop.portal.Request"),
                QStringLiteral("Response"), &waiter, SLOT(Response(uint, QVariantMap)));

    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, kPath, QStringLiteral("org.freedesktop.portal.Screenshot"),
        QStringLiteral("Screenshot"));
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("interactive"), false);
    options.insert(QStringLiteral("modal"), false);
    call << QString() << options;
    const QDBusReply<QDBusObjectPath> reply = bus.call(call, QDBus::Block, timeoutMs);
    // The signal connections end with the waiter.
    if (!reply.isValid()) {
        shot.problem =
            "the desktop portal takes no screenshots: " + reply.error().message().toStdString();
        return shot;
    }
    // An older portal answers on a path of its own choosing.
    const QString answeredPath = reply.value().path();
    if (answeredPath != request)
        bus.connect(kService, answeredPath, QStringLiteral("org.freedesktop.portal.Request"),
                    QStringLiteral("Response"), &waiter, SLOT(Response(uint, QVariantMap)));
    if (!waiter.answered) {
        QTimer::singleShot(timeoutMs, &waiter.loop, &QEventLoop::quit);
        QTimer asking;
        asking.setSingleShot(true);
        QObject::connect(&asking, &QTimer::timeout, &asking, SayDesktopIsAsking);
        asking.start(kPortalAskingMs);
        waiter.loop.exec();
    }
    if (waiter.answered && waiter.response == 0) {
        shot.picture = ReadPicture(QUrl(waiter.results.value(QStringLiteral("uri")).toString()),
                                   requested, shot.problem);
        return shot;
    }
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    shot.problem = DescribePortalFailure(
        {waiter.answered ? static_cast<int>(waiter.response) : -1,
         static_cast<int>(waited.elapsed()), desktop ? desktop : "",
         waiter.answered && waiter.response == 2 ? ForeignWlrootsFile() : ""});
    return shot;
}

#include "PortalScreenshot.moc"
