#pragma once
#include <QImage>
#include <QObject>
#include <QString>

class QSocketNotifier;

// One running program per user and display session. The first start listens
// on a per-user local socket; a later start connects, asks the running one to
// show itself, waits for its answer and ends. A listener that turns it away
// (its connections all held) is tried again for a short while; one that never
// answers is reported, never taken for a hand-over. A lock file serialises "remove a stale socket, then
// listen", so a socket left behind by a crash never blocks a start and two
// starts at the same moment end with exactly one listener.
//
// Socket and lock live in a folder only this user can reach: another local
// user who could plant either would take over every start. When no such
// folder can be had the program says so and runs without single instance.
// The listener bounds what a connection may cost: a short request, a short
// time to send it, and a few connections at once.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Unreachable: an instance listens but took no request within
    // kBusyWaitMs (its connections all held): said on stderr.
    enum class Role { First, HandedOver, Failed, Unreachable };

    // `name` is the socket's file name; it lives in $XDG_RUNTIME_DIR when
    // that is a private folder of this user's, else in "huelet-UID" (made
    // with mode 0700) in the temporary directory.
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The per-user socket name the program uses.
    static QString DefaultName();

    Role Start();
    // Hands a captured picture (PNG bytes) to the running instance, which
    // opens it in a captured-image window.
    enum class Delivery { NoInstance, Delivered, Refused };
    Delivery SendImage(const QByteArray& png);

    // Limits of the listener.
    static constexpr qint64 kMaxRequestBytes = 64;
    static constexpr int kReadTimeoutMs = 1000;
    static constexpr int kMaxConnections = 8;
    // How long a later start keeps trying a listener that does not answer.
    static constexpr int kBusyWaitMs = 4000;

signals:
    // A later start asked this instance to show its main window.
    void activationRequested();
    // A later `huelet capture` handed over a picture.
    void imageReceived(const QImage& image);

private:
    enum class Reach { NoListener, Shown, Busy };
    Reach HandOver();
    class Connection;
    void AcceptConnections();
    void Serve(Connection* connection);

    QString m_path;     // empty when there is no private folder, or the path is too long
    QString m_problem;  // why not
    int m_listener = -1;
    QSocketNotifier* m_accepting = nullptr;
    int m_connections = 0;
};
