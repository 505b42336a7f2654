#pragma once
#include <QRect>

class QWidget;

// Covers the desktop with a window of ours where programs may not place
// their windows (Wayland): it asks to be shown full screen, again if the
// compositor dropped the first request, and with `everywhere` (several
// outputs) on every output where the compositor allows it (sway).
void PlaceFullScreen(QWidget& window, const QRect& logical, bool everywhere);
