/*
 * Builds the object paths the desktop portal uses for request and session handles, sends a portal
 * method that answers through a Request object, and counts unanswered requests per interface. A
 * PendingRequest subscribes to the Response signal on the path it predicts before it sends the
 * call, so no answer can slip past, and if the call's reply names another path it listens there as
 * well. Finish delivers one Answer, whether it comes from the signal, from the call's error or
 * from a missing bus. Done lowers the per-interface count once, on finishing or on destruction,
 * whichever comes first. AwaitRequest runs one request inside a local event loop, with timers that
 * start only once the portal took the call.
 */
#include "platform/portal/PortalRequest.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEventLoop>
#include <QHash>
#include <QRandomGenerator>
#include <QTimer>

#include <utility>

namespace portal {

namespace {

QString HandlePath(const QDBusConnection& bus, const QString& kind, const QString& token)
{
    // baseService is the unique bus name, such as ":1.42"; dropping the colon and turning dots
    // into underscores gives "1_42", the sender part the portal puts into handle paths, so kind
    // "request" and token "huelet7" give kPath + "/request/1_42/huelet7".
    QString sender = bus.baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return kPath + QLatin1Char('/') + kind + QLatin1Char('/') + sender + QLatin1Char('/') + token;
}

}  // namespace

QString NewToken()
{
    return QStringLiteral("huelet%1").arg(QRandomGenerator::global()->generate());
}

QString RequestPath(const QDBusConnection& bus, const QString& token)
{
    return HandlePath(bus, QStringLiteral("request"), token);
}

namespace {

QHash<QString, int>& Unanswered()
{
    // A function-local static, so one count per interface is shared by every PendingRequest in the
    // process; Done removes entries that reach zero, and value() then gives 0.
    static QHash<QString, int> counts;
    return counts;
}

}  // namespace

QString SessionPath(const QDBusConnection& bus, const QString& token)
{
    return HandlePath(bus, QStringLiteral("session"), token);
}

PendingRequest::PendingRequest(const QDBusConnection& bus, Call call,
                               std::function<void(const Answer&)> answered, int callTimeoutMs,
                               QObject* parent)
    : QObject(parent), m_bus(bus), m_interface(call.interface), m_answered(std::move(answered))
{
    // Counted before anything can finish, so the single decrement in Done always has this
    // increment to pair with; m_underWay starts true for that reason.
    ++Unanswered()[m_interface];
    const QString token = NewToken();
    const QString expected = RequestPath(m_bus, token);
    // Subscribing before sending means a Response emitted right after the call returns still
    // reaches this object.
    Listen(expected);
    // The token goes into the options before they are appended as the last argument, so the portal
    // builds exactly the path listened on above.
    call.options.insert(QStringLiteral("handle_token"), token);
    QDBusMessage message =
        QDBusMessage::createMethodCall(kService, kPath, call.interface, call.method);
    call.arguments.append(call.options);
    message.setArguments(call.arguments);
    if (!m_bus.isConnected()) {
        // Qt makes no call to watch then; the refusal still comes through
        // the event loop, as any other answer.
        QMetaObject::invokeMethod(
            this,
            [this] {
                Finish({-1, {}, QStringLiteral("not connected to the session bus")});
            },
            Qt::QueuedConnection);
        return;
    }
    // The watcher is a child of this request, so destroying the request before the reply comes
    // also drops the watcher and its lambda.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(message, callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, expected](QDBusPendingCallWatcher* w) {
                // deleteLater rather than delete, because the watcher is still emitting finished.
                w->deleteLater();
                const QDBusPendingReply<QDBusObjectPath> reply = *w;
                if (reply.isError()) {
                    Finish({-1, {}, reply.error().message()});
                    return;
                }
                // An older portal answers on a path of its own choosing.
                if (reply.value().path() != expected)
                    Listen(reply.value().path());
                // m_answered is null once Finish ran, so a reply that arrives after the Response
                // signal does not start the caller's timers.
                if (m_answered && m_taken)
                    m_taken();
            });
}

PendingRequest::~PendingRequest() { Done(); }

int PendingRequest::UnderWay(const QString& interface) { return Unanswered().value(interface); }

void PendingRequest::Done()
{
    // std::exchange makes this idempotent: Finish and the destructor both call it, and only the
    // first call lowers the count.
    if (!std::exchange(m_underWay, false))
        return;
    if (--Unanswered()[m_interface] == 0)
        Unanswered().remove(m_interface);
}

void PendingRequest::Listen(const QString& path)
{
    // The connection ends with this object.
    m_bus.connect(kService, path, kRequest, QStringLiteral("Response"), this,
                  SLOT(Response(uint, QVariantMap)));
}

void PendingRequest::Response(uint code, const QVariantMap& results)
{
    Finish({static_cast<int>(code), results, {}});
}

void PendingRequest::Finish(const Answer& answer)
{
    // Once: a second response, or the call's reply after the answer, changes nothing.
    const auto answered = std::exchange(m_answered, nullptr);
    if (!answered)
        return;
    Done();
    answered(answer);
    // Only parented requests delete themselves; one without a parent, as in AwaitRequest, is owned
    // by whoever made it.
    if (parent())
        deleteLater();
}

Answer AwaitRequest(const QDBusConnection& bus, Call call, int answerMs, int slowMs,
                    const std::function<void()>& slow)
{
    Answer answer;
    bool done = false;
    QEventLoop loop;
    QTimer timeout, asking;
    timeout.setSingleShot(true);
    asking.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    // asking doubles as the connection's context object, so slow runs only from asking's timeout
    // and only when a function was given.
    if (slow)
        QObject::connect(&asking, &QTimer::timeout, &asking, slow);
    PendingRequest request(
        bus, std::move(call),
        [&](const Answer& a) {
            answer = a;
            done = true;
            loop.quit();
        },
        answerMs);
    // Both timers start only once the portal took the call; if timeout fires, the loop quits
    // without the answered callback, so the result keeps response -1, empty results and an empty
    // refusal.
    request.SetTaken([&] {
        timeout.start(answerMs);
        asking.start(slowMs);
    });
    // quit() before exec() would not end a later exec(), so an answer that already arrived must
    // skip the loop.
    if (!done)
        loop.exec();
    return answer;
}

}  // namespace portal
