#pragma once
#include <QByteArray>
#include <QObject>

#include <memory>

// Tells when a notification-area host (re)appears: a new owner of the tray
// selection of the default screen. Qt re-docks its tray icons by itself but
// says nothing; this is the signal to act on. Works on its own X connection,
// driven by the event loop of the thread that made it.
class TrayHostWatcher : public QObject {
    Q_OBJECT
public:
    explicit TrayHostWatcher(QObject* parent = nullptr);
    // Watches another selection (tests use a private one).
    TrayHostWatcher(const QByteArray& selection, QObject* parent);
    ~TrayHostWatcher() override;

    // False without a display or without the XFixes extension.
    bool IsWatching() const;
    // Whether the selection has an owner now.
    bool HostPresent() const;

signals:
    void trayHostAppeared();

private:
    void ReadEvents();

    struct Impl;
    std::unique_ptr<Impl> d;
};
