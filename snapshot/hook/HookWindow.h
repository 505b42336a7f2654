#pragma once
// The hook window: a hidden X11 window titled "HueletDIPS 0x12345" on a
// connection of its own, taking WM_COPYDATA (the path), WM_APP (the command)
// and WM_CLOSE as client messages, in that order.
#include "snapshot/hook/DesktopBackend.h"

#include <memory>
#include <string>

struct xcb_connection_t;

namespace deskhook {

class HookWindow {
public:
    // Connects to $DISPLAY and makes the window; null when it cannot.
    static std::unique_ptr<HookWindow> Open(unsigned long notifyWindow, std::unique_ptr<DesktopBackend> backend);
    ~HookWindow();
    HookWindow(const HookWindow&) = delete;
    HookWindow& operator=(const HookWindow&) = delete;

    // Tells the notify window WM_DESKHOOK_READY, then serves messages until
    // WM_CLOSE, or until 10 seconds pass with no command carried out.
    void Run();

private:
    HookWindow() = default;
    void Post(unsigned int message, long wParam, long lParam);
    void SetNote(const std::string& note);
    bool TakePath(unsigned long sender);
    void Carry(unsigned int command);

    xcb_connection_t* m_connection = nullptr;
    unsigned int m_window = 0;
    unsigned int m_notify = 0;
    unsigned int m_messageAtom = 0;
    unsigned int m_copyDataAtom = 0;
    unsigned int m_noteAtom = 0;
    unsigned int m_utf8Atom = 0;
    std::string m_path;
    std::unique_ptr<DesktopBackend> m_backend;
};

}  // namespace deskhook
