#pragma once
#include "platform/DesktopPointerPick.h"

#include <cstdint>
#include <memory>
#include <vector>

class QSocketNotifier;
struct wl_keyboard;
struct wl_pointer;
struct wl_surface;

namespace wayland {
class Connection;
struct Output;
class ShmBuffer;
}  // namespace wayland

// A see-through layer-shell surface on the overlay layer of every output
// (zwlr_layer_shell_v1): it takes the pointer and the keyboard, so moves
// over the whole desktop, the click and Esc come here. Being fully
// transparent, it never shows in screen copies.
class WaylandPointerPick : public DesktopPointerPick {
    Q_OBJECT
public:
    WaylandPointerPick();
    ~WaylandPointerPick() override;

    bool Start() override;
    void Stop() override;

    struct Layer;
    // Called by the protocol listeners.
    void Configure(Layer& layer, std::uint32_t serial, int width, int height);
    // Motion carries no surface: it is over the one entered last.
    void PointerEntered(std::uint32_t serial, wl_surface* surface);
    void PointerAt(double x, double y);
    void Button(std::uint32_t button, bool pressed);
    void Key(std::uint32_t key, bool pressed);
    void Closed();

private:
    void Pump();
    void TakeInput();
    void Finish(bool clicked);

    std::shared_ptr<wayland::Connection> m_shared;
    wayland::Connection& m_connection;
    std::vector<std::unique_ptr<Layer>> m_layers;
    wl_pointer* m_pointer = nullptr;
    wl_keyboard* m_keyboard = nullptr;
    wl_surface* m_entered = nullptr;
    std::uint32_t m_enterSerial = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QPoint m_point;
    bool m_active = false;
};
