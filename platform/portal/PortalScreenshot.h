#pragma once
// The desktop portal's screenshot (org.freedesktop.portal.Screenshot): the
// one way to read the screen that every Wayland desktop offers, GNOME and
// KDE Plasma among them. The desktop may ask the user once for permission.
#include "platform/portal/PortalAnswer.h"

#include <QImage>

#include <string>

struct PortalShot {
    QImage picture;       // the whole desktop, Format_RGB32; null when none came
    std::string problem;  // why not, in one line
};

// Asks the portal for a non-interactive screenshot of the whole desktop and
// waits for its answer (at most `timeoutMs`: as long as the portal waits
// for the desktop's permission question, and a little more), running Qt's
// event loop meanwhile. The portal's file is removed once read (PortalFile.h).
PortalShot TakePortalScreenshot(int timeoutMs = kPortalQuestionMs + 5000);
