/*
 * Takes one still screenshot through the desktop portal and turns the answer into either a picture
 * or a one-line problem. TakePortalScreenshot waits on AwaitRequest with non-interactive options,
 * then reads the file the answer points to and converts it to Format_RGB32. A refusal, a non-zero
 * response or an unreadable file each end in shot.problem; the non-zero case is described from the
 * response, the time waited, the current desktop and a possible file of another user. While the
 * answer is slow, SayDesktopIsAsking prints one note per cause to stderr.
 */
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
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QImage ReadPicture(const QUrl& uri, std::time_t requested, std::string& problem)
{
    // Only file URIs are read; any other scheme ends here.
    if (!uri.isLocalFile()) {
        problem = "the desktop portal gave no local file for its screenshot";
        return {};
    }
    // The request time goes with the path, and TakePortalFile gives back either the bytes or a
    // problem.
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
    // Converted to the same 32-bit layout that the LiveView frames promise.
    return picture.convertToFormat(QImage::Format_RGB32);
}

// xdg-desktop-portal-wlr saves every screenshot under one name in /tmp;
// a file there of another user's makes each of its requests fail.
std::string ForeignWlrootsFile()
{
    const char* name = "/tmp/out.png";
    struct stat s {};
    // lstat judges a link itself rather than its target; the path comes back only when the entry
    // exists and is owned by someone other than the effective user, and an empty string otherwise.
    return lstat(name, &s) == 0 && s.st_uid != geteuid() ? name : "";
}

// Said on the terminal while the answer is slow to come, each reason once: a
// question of the desktop's own, or the screen-sharing question of a screen
// cast of ours still open, which holds the screenshot back until it is answered.
void SayDesktopIsAsking()
{
    static bool saidCast = false, saidShot = false;
    const bool castQuestion =
        portal::PendingRequest::UnderWay(QStringLiteral("org.freedesktop.portal.ScreenCast")) > 0;
    // exchange picks the flag for the current cause and sets it; a true result means that note was
    // printed already.
    if (std::exchange(castQuestion ? saidCast : saidShot, true))
        return;
    std::fputs(castQuestion ? "huelet: the desktop takes no screenshot while its question about "
                              "sharing the screen is open; waiting for the answer\n"
                            : "huelet: the desktop is asking whether Huelet may take screenshots; "
                              "waiting for the answer\n",
               stderr);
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
    // Taken before the request goes out and passed to ReadPicture along with the file.
    const std::time_t requested = std::time(nullptr);
    QElapsedTimer waited;
    waited.start();
    QVariantMap options;
    // Both options are false, so the portal is asked for no dialog and no modal window.
    options.insert(QStringLiteral("interactive"), false);
    options.insert(QStringLiteral("modal"), false);
    const portal::Answer answer =
        portal::AwaitRequest(bus,
                             {QStringLiteral("org.freedesktop.portal.Screenshot"),
                              QStringLiteral("Screenshot"),
                              {QString()},
                              options},
                             timeoutMs, kPortalAskingMs, SayDesktopIsAsking);
    // A refusal means the call itself failed, so no response code applies.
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
    // The response, the milliseconds waited and the desktop name go into the description; the
    // foreign-file check runs only for response 2.
    shot.problem = DescribePortalFailure({answer.response, static_cast<int>(waited.elapsed()),
                                          desktop ? desktop : "",
                                          answer.response == 2 ? ForeignWlrootsFile() : ""});
    return shot;
}
