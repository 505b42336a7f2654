#pragma once
#include <QImage>
#include <QObject>
#include <QString>

class QLocalServer;

// One running program per user and display session. The first start listens
// on a per-user local socket; a later start connects, asks the running one to
// show itself and ends. A lock file serialises "remove a stale socket, then
// listen", so a socket left behind by a crash never blocks a start and two
// starts at the same moment end with exactly one listener.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role { First, HandedOver, Failed };

    // `name` is the socket's file name; it lives in $XDG_RUNTIME_DIR when
    // that is set, else in the temporary directory.
    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The per-user socket name the program uses.
    static QString DefaultName();

    Role Start();
    // Hands a captured picture (PNG bytes) to the running instance, which
    // opens it in a captured-image window; false when none answered.
    bool SendImage(const QByteArray& png);

signals:
    // A later start asked this instance to show its main window.
    void activationRequested();
    // A later `huelet capture` handed over a picture.
    void imageReceived(const QImage& image);

private:
    bool HandOver();
    void AcceptConnections();

    QString m_path;
    QLocalServer* m_server = nullptr;
};
