#pragma once
#include "platform/ScreenAccess.h"

#include <memory>

// The live X11 screen on a connection of its own (not Qt's), so reads and
// outline drawing never wait behind Qt's queued requests. Without a display
// it is a screen of size 0 whose reads are black and whose drawing is a no-op.
class X11Screen : public ScreenAccess {
public:
    // `displayName` null means $DISPLAY.
    explicit X11Screen(const char* displayName = nullptr);
    ~X11Screen() override;
    X11Screen(const X11Screen&) = delete;
    X11Screen& operator=(const X11Screen&) = delete;

    bool IsOpen() const;
    // Whether grabs go through a shared-memory segment (else plain XGetImage).
    bool UsesSharedMemory() const;
    // From now on grabs use plain XGetImage (to compare the two ways).
    void DisableSharedMemory();

    QSize Size() override;
    // RandR 1.5 monitors; without the extension, one monitor covering the screen.
    std::vector<MonitorInfo> Monitors() override;
    QPoint PointerPosition() override;
    bool MovePointer(QPoint point) override;
    // The X11 stacking order: the root window's children, topmost first.
    std::optional<TopLevelWindow> WindowAt(QPoint point, const QList<WId>& ignore) override;
    Color Pixel(int x, int y) override;
    QImage Grab(const QRect& rect) override;
    void InvertOutline(const QRect& rect, int width) override;
    void Flush() override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
