#pragma once
// The hook window: a hidden X11 window titled "HueletDIPS 0x12345" on a
// connection of its own, taking WM_COPYDATA (the path), WM_APP (the command)
// and WM_CLOSE as client messages, in that order. It hears only messages
// sealed with the key it was opened with (platform/DeskHookSeal.h) and seals
// what it sends. What a command does is the caller's: the window only
// carries the protocol.
#include "platform/DeskHookSeal.h"

#include <functional>
#include <memory>
#include <string>

struct xcb_connection_t;

namespace deskhook {

struct HookOutcome {
    bool ok = false;
    std::string note;  // for the user: why it failed, or what was left out
};

// Carries out DESKHOOK_SAVE or DESKHOOK_RESTORE on the snapshot file at `path`.
using HookCommand = std::function<HookOutcome(unsigned int command, const std::string& path)>;

class HookWindow {
public:
    // Connects to $DISPLAY and makes the window; null when it cannot.
    static std::unique_ptr<HookWindow> Open(unsigned long notifyWindow, const DeskHookKey& key,
                                            HookCommand command);
    ~HookWindow();
    HookWindow(const HookWindow&) = delete;
    HookWindow& operator=(const HookWindow&) = delete;

    // Tells the notify window WM_DESKHOOK_READY, then serves messages until
    // WM_CLOSE, or until 10 seconds pass with no command carried out.
    void Run();
    // The window's id, which the program is handed inside the process.
    unsigned long Window() const { return m_window; }

private:
    HookWindow() = default;
    void Post(unsigned int message, long wParam, long lParam);
    void SetNote(const std::string& note);
    bool TakePath(const DeskHookFields& fields);
    void Carry(unsigned int command);

    xcb_connection_t* m_connection = nullptr;
    unsigned int m_window = 0;
    unsigned int m_notify = 0;
    unsigned int m_messageAtom = 0;
    unsigned int m_copyDataAtom = 0;
    unsigned int m_noteAtom = 0;
    unsigned int m_utf8Atom = 0;
    DeskHookKey m_key{};
    std::string m_path;
    HookCommand m_command;
};

}  // namespace deskhook
