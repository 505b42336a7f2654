#pragma once
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>

// The desktop window (of type _NET_WM_WINDOW_TYPE_DESKTOP) and the process
// that owns it (_NET_WM_PID); zeros when no desktop window runs.
struct DesktopWindow {
    unsigned long window = 0;
    unsigned long pid = 0;
};

// The program's end of the desktop hook protocol: a hidden window of its own
// on a connection of its own (so it also serves a command-line run without
// widgets), the messages the hook library sends it, and the hand-over to the
// hook window. The messages keep their window-message numbers and payloads.
class DeskHookPort : public QObject {
    Q_OBJECT
public:
    explicit DeskHookPort(QObject* parent = nullptr);
    ~DeskHookPort() override;

    bool IsOpen() const;
    // The window the library reports to (InitDeskHook's first argument).
    unsigned long Window() const;

    DesktopWindow FindDesktop() const;
    // The top-level window titled `title`, 0 when there is none.
    unsigned long FindWindowByTitle(const char* title) const;

    // WM_COPYDATA with dwData `dwData` and exactly `size` bytes of `data`, then
    // the other hand-over messages, each as {message, wParam, lParam}.
    void SendCopyData(unsigned long to, std::uint32_t dwData, const char* data, std::uint32_t size);
    void SendMessage(unsigned long to, std::uint32_t message, long wParam, long lParam);
    // The note the library left on our window with its last message; cleared.
    QString TakeNote();

signals:
    // A message from the library (WM_DESKHOOK_READY, WM_DESKHOOK_DONE).
    void messageArrived(unsigned int message, unsigned long wParam, long lParam);

private:
    void ReadEvents();
    struct Impl;
    std::unique_ptr<Impl> d;
};
