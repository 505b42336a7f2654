#pragma once
#include "platform/WindowSystem.h"

// Qt's windows on an X server (XWayland included).
class X11WindowSystem : public WindowSystem {
public:
    // Besides Qt's own request it asks the window manager through
    // _NET_ACTIVE_WINDOW as a pager would, which window managers honour even
    // when the request comes from a process the user is not using (a second
    // start handing over to the first).
    void Activate(QWidget& window) override;
    // Qt asks the window manager to map a window it minimised as iconified
    // (the initial state of its WM_HINTS) and writes that back only when it
    // restores the window itself, not when the window manager did: a later
    // show would come up iconified again.
    void ForgetMinimized(QWidget& window) override;
    // The owner of the notification area's selection, asked of the server
    // now (Qt remembers the tray window it found last), or else the
    // StatusNotifierItem host Qt's icon went to, where it took that way.
    bool TrayHostPresent() const override;
    void SendQueued() override;
};
