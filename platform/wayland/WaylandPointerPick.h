#pragma once
#include "platform/DesktopPointerPick.h"
#include "platform/PickKeys.h"
#include "platform/wayland/KeyboardKeymap.h"

#include <QImage>

#include <cstdint>
#include <functional>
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
// transparent, it never shows in screen copies; what the program draws on
// the desktop (the outlines) are opaque pictures on it.
class WaylandPointerPick : public DesktopPointerPick {
    Q_OBJECT
public:
    WaylandPointerPick();
    ~WaylandPointerPick() override;

    bool Start() override;
    void Stop() override;
    bool IsActive() const { return m_active; }

    // A picture at a place of the desktop.
    struct Piece {
        QPoint at;
        QImage picture;
    };
    // Shows these pictures on the overlay, see-through elsewhere; none clears it.
    void ShowPieces(std::vector<Piece> pieces);
    void ShowCard(const QImage& card, QPoint at) override;
    // Told each device rectangle whose look changes on the overlay, before
    // the change is sent (copies of the screen made before are stale there).
    void SetRedrawn(std::function<void(const QRect&)> redrawn) { m_redrawn = std::move(redrawn); }

    struct Layer;
    // Called by the protocol listeners.
    void Configure(Layer& layer, std::uint32_t serial, int width, int height);
    // Motion carries no surface: it is over the one entered last.
    void PointerEntered(std::uint32_t serial, wl_surface* surface);
    void PointerAt(double x, double y);
    void Button(std::uint32_t button, bool pressed);
    void Key(std::uint32_t key, bool pressed);
    void Closed();
    KeyboardKeymap& Keymap() { return m_keymap; }

private:
    void Pump();
    void TakeInput();
    void Finish(bool clicked, QPoint point = {});
    void Draw(Layer& layer);
    void Redraw(const std::vector<QRect>& changed);
    // The keyboard's point: an arrow moves it, and its mark shows where it is.
    void StepPoint(PickKey key, bool shift);
    void ShowStep();
    void ShowMark(bool shown);
    void DrawMark(QImage& target, QPoint origin) const;
    QRect MarkArea(QPoint at) const;

    std::shared_ptr<wayland::Connection> m_shared;
    wayland::Connection& m_connection;
    std::vector<std::unique_ptr<Layer>> m_layers;
    wl_pointer* m_pointer = nullptr;
    wl_keyboard* m_keyboard = nullptr;
    wl_surface* m_entered = nullptr;
    std::uint32_t m_enterSerial = 0;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::vector<Piece> m_pieces;
    Piece m_card;
    std::function<void(const QRect&)> m_redrawn;
    QPoint m_point;
    bool m_active = false;
    KeyboardKeymap m_keymap;
    bool m_stepQueued = false;  // a ShowStep is queued for the steps since the last
    QRect m_stepBefore;         // where the mark was before those steps
    bool m_marked = false;      // the point was moved by the keys since the pointer last moved
};
