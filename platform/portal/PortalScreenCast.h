#pragma once
// The desktop's live picture through the desktop portal's screen cast
// (org.freedesktop.portal.ScreenCast) and PipeWire, where the desktop
// offers it: one monitor, without the pointer where the desktop can leave
// it out. The desktop may ask the user which monitor, or whether at all.
#include <QImage>

#include <memory>
#include <string>

// A live view of the desktop: the newest frame whenever asked.
class LiveView {
public:
    virtual ~LiveView() = default;
    // The newest frame, Format_RGB32; null until one came.
    virtual QImage Newest() const = 0;
    // Why there is no live view, in one line; empty while it runs or starts.
    virtual std::string Problem() const = 0;
};

// Starts a screen cast session; it runs (asynchronously, on Qt's event loop
// and PipeWire's thread) until the view is destroyed, which closes it.
std::unique_ptr<LiveView> StartPortalScreenCast();
