// The device-pixel view of Qt's screens: the monitors the screen reports,
// each with the scale Qt gives the matching QScreen.
#include "platform/ScreenAccess.h"

#include "platform/QtScreens.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <cstdlib>

namespace {

// Qt keeps each monitor's top-left corner in device pixels, so a QScreen is
// found by its corner (names can differ between RandR outputs and monitors).
const QScreen* QtScreenFor(const MonitorInfo& monitor)
{
    // Without a QGuiApplication (none at all, or only a QCoreApplication) there are no QScreens to
    // ask, so the monitor keeps the scale it came with.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    // A matching name wins; the corner comparison runs only when no QScreen carries the monitor's
    // name.
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->name() == QString::fromStdString(monitor.name))
            return screen;
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen->geometry().topLeft() == monitor.LogicalCorner())
            return screen;
    return QGuiApplication::primaryScreen();
}

}  // namespace

std::vector<double> QtScreensSignature()
{
    std::vector<double> signature;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return signature;
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Six numbers per screen (geometry, device pixel ratio, primary flag), so any change in the
    // count, order, placement, scale or primary screen yields a different vector.
    for (const QScreen* s : QGuiApplication::screens()) {
        const QRect g = s->geometry();
        signature.insert(signature.end(),
                         {double(g.x()), double(g.y()), double(g.width()), double(g.height()),
                          s->devicePixelRatio(), s == primary ? 1.0 : 0.0});
    }
    return signature;
}

std::vector<MonitorInfo> ScreenAccess::Monitors()
{
    return {{"default", QRect(QPoint(0, 0), Size()), 1.0, true}};
}

QPoint ScreenAccess::PointerPosition() { return CurrentScreenLayout().ToDevice(QCursor::pos()); }

ScreenLayout CurrentScreenLayout()
{
    ScreenAccess& screen = Screen();
    static const ScreenAccess* cachedFor = nullptr;
    static unsigned cachedInstall = 0;
    static std::vector<double> cachedSignature;
    static ScreenLayout cached;
    std::vector<double> signature = QtScreensSignature();
    // The cached layout is reused only for the same screen object, with no install since, and an
    // equal, non-empty signature. Without a QGuiApplication the signature is empty, so the layout
    // is rebuilt on every call. The install count keeps a newly installed screen at a freed
    // screen's address from reusing the old layout.
    if (cachedFor == &screen && cachedInstall == ScreenInstallCount() && !signature.empty() &&
        signature == cachedSignature)
        return cached;
    std::vector<MonitorInfo> monitors = screen.Monitors();
    // A monitor with no matching QScreen keeps the scale Monitors() gave it.
    for (MonitorInfo& m : monitors)
        if (const QScreen* qt = QtScreenFor(m))
            m.scale = qt->devicePixelRatio();
    cached = ScreenLayout(std::move(monitors), QRect(QPoint(0, 0), screen.Size()));
    cachedFor = &screen;
    cachedInstall = ScreenInstallCount();
    cachedSignature = std::move(signature);
    return cached;
}

QPoint DevicePoint(QPointF global)
{
    const ScreenLayout layout = CurrentScreenLayout();
    const QPoint device = layout.ToDevice(global);
    return NearPointer(device, layout.ScaleAt(device));
}

QPoint NearPointer(QPoint device, double scale)
{
    // At scale 1 or below logical and device pixels coincide, so the pointer is not asked.
    if (scale <= 1.0)
        return device;
    const QPoint pointer = Screen().PointerPosition();
    // The tolerance rounds the scale up: at 1.5 it is 2, so a pointer within 2 device pixels on
    // both axes replaces the mapped point.
    const int reach = static_cast<int>(std::ceil(scale));
    if (std::abs(pointer.x() - device.x()) <= reach && std::abs(pointer.y() - device.y()) <= reach)
        return pointer;
    return device;
}
