#pragma once

class QWidget;

// Shows `window` normally (restoring it from minimised or hidden), raises it
// and makes it the active window. Besides Qt's own request it asks the window
// manager through _NET_ACTIVE_WINDOW as a pager would, which window managers
// honour even when the request comes from a process the user is not using
// (a second start handing over to the first).
void ActivateWindow(QWidget* window);
