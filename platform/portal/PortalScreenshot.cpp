#include "platform/portal/PortalScreenshot.h"

#include "platform/portal/PortalAnswer.h"
#include "platform/portal/PortalFile.h"
#include "platform/portal/PortalRequest.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QImage>
#include <QUrl>
#include <QVariantMap>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <sys/stat.h>
#include <unistd.h>

namespace {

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
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        shot.problem = "no session bus to reach the desktop portal";
        return shot;
    }
    const std::time_t requested = std::time(nullptr);
    QElapsedTimer waited;
    waited.start();
    QVariantMap options;
    options.insert(QStringLiteral("interactive"), false);
    options.insert(QStringLiteral("modal"), false);
    const portal::Answer answer =
        portal::AwaitRequest(bus,
                             {QStringLiteral("org.freedesktop.portal.Screenshot"),
                              QStringLiteral("Screenshot"),
                              {QString()},
                              options},
                             timeoutMs, kPortalAskingMs, SayDesktopIsAsking);
    if (!answer.refused.isEmpty()) {
        shot.problem = "the desktop portal takes no screenshots: " + answer.refused.toStdString();
        return shot;
    }
    if (answer.response == 0) {
        shot.picture = ReadPicture(QUrl(answer.results.value(QStringLiteral("uri")).toString()),
                                   requested, shot.problem);
        return shot;
    }
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    shot.problem = DescribePortalFailure({answer.response, static_cast<int>(waited.elapsed()),
                                          desktop ? desktop : "",
                                          answer.response == 2 ? ForeignWlrootsFile() : ""});
    return shot;
}
