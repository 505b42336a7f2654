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
    void SendQueued() override;
};
