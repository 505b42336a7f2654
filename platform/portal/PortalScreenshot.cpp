#include "platform/portal/PortalScreenshot.h"

#include "platform/portal/PortalRequest.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QEventLoop>
#include <QFile>
#include <QImageReader>
#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>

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

QImage ReadPicture(const QUrl& uri, std::string& problem)
{
    if (!uri.isLocalFile()) {
        problem = "the desktop portal gave no local file for its screenshot";
        return {};
    }
    QImageReader reader(uri.toLocalFile());
    QImage picture = reader.read();
    if (picture.isNull()) {
        problem = "the desktop portal's screenshot cannot be read: " + reader.errorString().toStdString();
        return {};
    }
    return picture.convertToFormat(QImage::Format_RGB32);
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
    const QString token = portal::NewToken();
    const QString request = portal::RequestPath(bus, token);
    ResponseWaiter waiter;
    bus.connect(kService, request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"),
                &waiter, SLOT(Response(uint, QVariantMap)));

    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.freedesktop.portal.Screenshot"),
                                                       QStringLiteral("Screenshot"));
    QVariantMap options;
    options.insert(QStringLiteral("handle_token"), token);
    options.insert(QStringLiteral("interactive"), false);
    options.insert(QStringLiteral("modal"), false);
    call << QString() << options;
    const QDBusReply<QDBusObjectPath> reply = bus.call(call, QDBus::Block, timeoutMs);
    // The signal connections end with the waiter.
    if (!reply.isValid()) {
        shot.problem = "the desktop portal takes no screenshots: " + reply.error().message().toStdString();
        return shot;
    }
    // An older portal answers on a path of its own choosing.
    const QString answeredPath = reply.value().path();
    if (answeredPath != request)
        bus.connect(kService, answeredPath, QStringLiteral("org.freedesktop.portal.Request"),
                    QStringLiteral("Response"), &waiter, SLOT(Response(uint, QVariantMap)));
    if (!waiter.answered) {
        QTimer::singleShot(timeoutMs, &waiter.loop, &QEventLoop::quit);
        waiter.loop.exec();
    }
    if (!waiter.answered)
        shot.problem = "the desktop portal did not answer the screenshot request";
    else if (waiter.response == 1)
        shot.problem = "the screenshot was not allowed";
    else if (waiter.response != 0)
        shot.problem = "the desktop portal could not take the screenshot";
    else
        shot.picture = ReadPicture(QUrl(waiter.results.value(QStringLiteral("uri")).toString()), shot.problem);
    return shot;
}

#include "PortalScreenshot.moc"
