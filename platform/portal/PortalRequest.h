#pragma once
// What every request to the desktop portal shares: its names on the bus,
// the token we choose for a request, the object path the answer comes on,
// and the request itself, asked and answered.
#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

namespace portal {

inline const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
inline const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

// A token of ours for a request or a session ("huelet" and a random number).
QString NewToken();

// The request's object path is known before the call: the portal builds it
// from our bus name and the token we choose, so the signal can be awaited
// before the answer could possibly arrive.
QString RequestPath(const QDBusConnection& bus, const QString& token);

// The same for a session's handle.
QString SessionPath(const QDBusConnection& bus, const QString& token);

// A portal method that answers through a request (Screenshot, and the
// screen cast's CreateSession, SelectSources and Start): the arguments
// before its options, and the options (a handle token of ours is added).
struct Call {
    QString interface;
    QString method;
    QList<QVariant> arguments;
    QVariantMap options;
};

// How a request ended.
struct Answer {
    // The portal's response: 0 done, 1 cancelled, 2 failed otherwise; -1
    // when none came (the call was refused, or the time ran out).
    int response = -1;
    QVariantMap results;
    // Why the portal refused the call itself; empty when it took it.
    QString refused;
};

// One request under way: the call goes out at once, without waiting, and
// `answered` runs once, with the portal's response or the call's refusal.
// `callTimeoutMs` bounds the call (-1: the bus's default); the answer may
// take as long as the desktop asks the user. Nothing runs once the request
// is destroyed; one made with a parent goes by itself once answered.
class PendingRequest : public QObject {
    Q_OBJECT
public:
    PendingRequest(const QDBusConnection& bus, Call call,
                   std::function<void(const Answer&)> answered, int callTimeoutMs = -1,
                   QObject* parent = nullptr);
    ~PendingRequest() override;
    // Runs once the portal took the request, before its answer.
    void SetTaken(std::function<void()> taken) { m_taken = std::move(taken); }
    // How many requests on `interface` are still unanswered: a slow answer
    // to one request may only be waiting for the desktop's question of another.
    static int UnderWay(const QString& interface);

public slots:
    void Response(uint code, const QVariantMap& results);

private:
    void Listen(const QString& path);
    void Finish(const Answer& answer);

    void Done();

    QDBusConnection m_bus;
    QString m_interface;
    bool m_underWay = true;
    std::function<void(const Answer&)> m_answered;
    std::function<void()> m_taken;
};

// The same, waited for: runs Qt's event loop until the answer came, or
// until `answerMs` passed after the portal took the request (the call
// itself may take as long). `slow` runs once when the answer is still to
// come `slowMs` after the portal took it.
Answer AwaitRequest(const QDBusConnection& bus, Call call, int answerMs, int slowMs,
                    const std::function<void()>& slow);

}  // namespace portal
