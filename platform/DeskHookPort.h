#pragma once
#include <QObject>
#include <QString>

#include "platform/DeskHookSeal.h"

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
    // Why it is not open, in one line; empty when it is.
    QString Problem() const;
    // The window the library reports to (InitDeskHook's first argument).
    unsigned long Window() const;

    DesktopWindow FindDesktop() const;

    // The hook window the library started in this process and the key they
    // share: from now on only messages sealed with it arrive, and the
    // hand-over goes to that window alone.
    void Expect(unsigned long hookWindow, const DeskHookKey& key);
    // WM_COPYDATA with the whole `size`-byte path buffer (dwData 1000), then
    // WM_APP with `command` and WM_CLOSE, each sealed, to the expected hook
    // window; false when none is expected.
    bool HandOver(const char* path, std::uint32_t size, std::uint16_t command);
    // The note the library left on our window with its last message; cleared.
    QString TakeNote();

signals:
    // A sealed message from the expected hook window (WM_DESKHOOK_READY, WM_DESKHOOK_DONE).
    void messageArrived(unsigned int message, unsigned long wParam, long lParam);

private:
    void ReadEvents();
    void SendMessage(std::uint32_t message, long wParam, long lParam,
                     const unsigned char* block = nullptr, std::size_t size = 0);
    struct Impl;
    std::unique_ptr<Impl> d;
};
