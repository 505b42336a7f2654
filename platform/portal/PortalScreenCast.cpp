/*
 * Runs the desktop portal's screen-cast handshake as a chain of asynchronous steps and hands the
 * resulting PipeWire node to a PipeWireStream. The constructor first reads the portal's
 * AvailableCursorModes; then CreateSession, SelectSources and Start each go out through a parented
 * PendingRequest. Ask moves on to the next member function only on response 0, and any refusal,
 * cancellation or failure stops the chain with a one-line m_problem. After Start, the descriptor
 * from OpenPipeWireRemote is duplicated and given, with the first stream's node, to the stream. A
 * restore token kept in a process-wide static lets later casts in the same run reuse the monitor
 * choice, and the destructor closes the session.
 */
#include "platform/portal/PortalScreenCast.h"

#include "platform/portal/PipeWireStream.h"
#include "platform/portal/PortalRequest.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QObject>

#include <unistd.h>

namespace {

using portal::kPath;
using portal::kService;

const QString kCast = QStringLiteral("org.freedesktop.portal.ScreenCast");

// Source types and cursor modes as the portal numbers them.
constexpr uint kMonitor = 1;
constexpr uint kCursorHidden = 1;
// Kept while the program runs: the desktop asks which monitor once, not at
// every opening of the zoomer.
constexpr uint kPersistWhileRunning = 1;

// What the desktop gave to start the next cast without asking again.
QString& RestoreToken()
{
    // Empty until a Start answer carries one; each Start overwrites it, with an empty string when
    // its answer has none, and the next SelectSources then sends no token.
    static QString token;
    return token;
}

// The node of the first stream in Start's answer: a(ua{sv}).
bool FirstStreamNode(const QVariant& streams, uint& node)
{
    // The a(ua{sv}) array arrives unmarshalled as a QDBusArgument; any other form counts as no
    // stream.
    if (!streams.canConvert<QDBusArgument>())
        return false;
    const QDBusArgument arg = streams.value<QDBusArgument>();
    bool found = false;
    arg.beginArray();
    // Every element is read even after the first was found, so endArray sees the array fully
    // consumed; only the first id is kept, so streams (57,{…}),(58,{…}) give node 57 and true, and
    // an empty array gives false.
    while (!arg.atEnd()) {
        uint id = 0;
        QVariantMap properties;
        arg.beginStructure();
        arg >> id >> properties;
        arg.endStructure();
        if (!found) {
            node = id;
            found = true;
        }
    }
    arg.endArray();
    return found;
}

class PortalScreenCast : public QObject, public LiveView {
public:
    PortalScreenCast() : m_bus(QDBusConnection::sessionBus())
    {
        // With no bus no call goes out at all, so Newest stays null and Problem reports the bus.
        if (!m_bus.isConnected()) {
            m_problem = "no session bus to reach the desktop portal";
            return;
        }
        // The cursor is left out where the desktop can.
        QDBusMessage get = QDBusMessage::createMethodCall(
            kService, kPath, QStringLiteral("org.freedesktop.DBus.Properties"),
            QStringLiteral("Get"));
        get << kCast << QStringLiteral("AvailableCursorModes");
        Watch(m_bus.asyncCall(get), [this](QDBusPendingCallWatcher& w) {
            const QDBusPendingReply<QDBusVariant> modes = w;
            // An invalid reply leaves 0, so Created adds no cursor_mode; modes 5 (bits 1 and 4)
            // contain bit 1, and the cursor is then hidden.
            m_cursorModes = modes.isValid() ? modes.value().variant().toUInt() : 0;
            QVariantMap options;
            // The session's token is separate from the handle_token that PendingRequest adds for
            // the request itself.
            options.insert(QStringLiteral("session_handle_token"), portal::NewToken());
            Ask(QStringLiteral("CreateSession"), {}, options, &PortalScreenCast::Created);
        });
    }

    ~PortalScreenCast() override
    {
        // The stream is torn down before the session's Close is sent.
        m_stream.reset();
        // Close is sent without waiting for its reply; m_session stays empty when CreateSession
        // never answered, and then there is nothing to close.
        if (!m_session.isEmpty())
            m_bus.asyncCall(QDBusMessage::createMethodCall(
                kService, m_session, QStringLiteral("org.freedesktop.portal.Session"),
                QStringLiteral("Close")));
    }

    QImage Newest() const override { return m_stream ? m_stream->Newest() : QImage(); }
    std::string Problem() const override
    {
        // A problem from the handshake takes precedence; while no stream exists yet and none was
        // recorded, the empty string means it is still starting.
        if (!m_problem.empty() || !m_stream)
            return m_problem;
        return m_stream->Problem();
    }

private:
    using Step = void (PortalScreenCast::*)(const QVariantMap&);

    template <typename Then>
    void Watch(const QDBusPendingCall& call, Then then)
    {
        // Parented to this cast, so a cast destroyed while the call is out drops the watcher, and
        // the continuation never runs.
        auto* watcher = new QDBusPendingCallWatcher(call, this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this,
                [watcher, then](QDBusPendingCallWatcher* w) {
                    then(*w);
                    watcher->deleteLater();
                });
    }

    // Calls a ScreenCast method that answers through a request, and goes on
    // with `next` once the desktop said yes.
    void Ask(const QString& method, QList<QVariant> args, QVariantMap options, Step next)
    {
        // A non-empty refusal means the portal rejected the call, response 1 means the user
        // declined, any other non-zero value means the method failed, and only 0 goes on to next
        // with the results.
        const auto answered = [this, method, next](const portal::Answer& answer) {
            if (!answer.refused.isEmpty())
                m_problem =
                    "the desktop portal offers no screen cast: " + answer.refused.toStdString();
            else if (answer.response == 1)
                m_problem = "the desktop did not allow a screen cast";
            else if (answer.response != 0)
                m_problem = "the desktop portal could not start a screen cast (" +
                            method.toStdString() + " failed)";
            else
                (this->*next)(answer.results);
        };
        // Parented to this cast, so the request deletes itself once answered or dies with the
        // cast; -1 leaves the call's own timeout to the bus default, since the answer itself may
        // wait on the user.
        new portal::PendingRequest(m_bus, {kCast, method, std::move(args), std::move(options)},
                                   answered, -1, this);
    }

    void Created(const QVariantMap& results)
    {
        const QVariant handle = results.value(QStringLiteral("session_handle"));
        // The handle is accepted either as an object path or as a plain string.
        m_session = handle.canConvert<QDBusObjectPath>() ? handle.value<QDBusObjectPath>().path()
                                                         : handle.toString();
        if (m_session.isEmpty()) {
            m_problem = "the desktop portal gave no screen cast session";
            return;
        }
        QVariantMap options;
        options.insert(QStringLiteral("types"), kMonitor);
        // One monitor only, since types is the monitor bit and multiple is off; the persist mode
        // and any stored restore token let the next cast in this run reuse the user's choice.
        options.insert(QStringLiteral("multiple"), false);
        if (m_cursorModes & kCursorHidden)
            options.insert(QStringLiteral("cursor_mode"), kCursorHidden);
        options.insert(QStringLiteral("persist_mode"), kPersistWhileRunning);
        if (!RestoreToken().isEmpty())
            options.insert(QStringLiteral("restore_token"), RestoreToken());
        Ask(QStringLiteral("SelectSources"), {QVariant::fromValue(QDBusObjectPath(m_session))},
            options, &PortalScreenCast::Selected);
    }

    void Selected(const QVariantMap&)
    {
        // Start takes the session and a parent-window identifier, which is passed empty.
        Ask(QStringLiteral("Start"), {QVariant::fromValue(QDBusObjectPath(m_session)), QString()},
            {}, &PortalScreenCast::Started);
    }

    void Started(const QVariantMap& results)
    {
        // Stored before the stream check, so the token is kept even when the answer brings no
        // stream.
        RestoreToken() = results.value(QStringLiteral("restore_token")).toString();
        uint node = 0;
        if (!FirstStreamNode(results.value(QStringLiteral("streams")), node)) {
            m_problem = "the desktop portal's screen cast has no stream";
            return;
        }
        QDBusMessage open = QDBusMessage::createMethodCall(kService, kPath, kCast,
                                                           QStringLiteral("OpenPipeWireRemote"));
        open << QVariant::fromValue(QDBusObjectPath(m_session)) << QVariantMap();
        Watch(m_bus.asyncCall(open), [this, node](QDBusPendingCallWatcher& w) {
            const QDBusPendingReply<QDBusUnixFileDescriptor> remote = w;
            if (remote.isError() || !remote.value().isValid()) {
                m_problem = "the desktop portal gave no PipeWire connection for its screen cast";
                return;
            }
            // The descriptor in the reply closes with it: the stream gets its own.
            const int fd = ::dup(remote.value().fileDescriptor());
            if (fd < 0) {
                m_problem = "the screen cast's PipeWire connection cannot be kept";
                return;
            }
            // Until this handler runs, Newest gives a null image and Problem gives an empty
            // string.
            m_stream = std::make_unique<PipeWireStream>(fd, node);
        });
    }

    QDBusConnection m_bus;
    QString m_session;
    uint m_cursorModes = 0;
    std::string m_problem;
    std::unique_ptr<PipeWireStream> m_stream;
};

}  // namespace

std::unique_ptr<LiveView> StartPortalScreenCast() { return std::make_unique<PortalScreenCast>(); }
