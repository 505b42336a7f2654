#pragma once
#include <cstdint>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

// A Wayland keyboard's keys as its keymap names them (xkbcommon): a key code
// means nothing without it, since a virtual keyboard (a remote desktop, an
// on-screen keyboard, wtype) numbers its keys its own way.
class KeyboardKeymap {
public:
    KeyboardKeymap();
    ~KeyboardKeymap();
    KeyboardKeymap(const KeyboardKeymap&) = delete;
    KeyboardKeymap& operator=(const KeyboardKeymap&) = delete;

    // wl_keyboard.keymap: takes the descriptor and closes it.
    void SetKeymap(std::uint32_t format, int fd, std::uint32_t size);
    // wl_keyboard.modifiers.
    void SetModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                      std::uint32_t group);
    // The key symbol of wl_keyboard.key's code; 0 before a keymap came.
    std::uint32_t Keysym(std::uint32_t key) const;
    bool ShiftHeld() const;

private:
    xkb_context* m_context = nullptr;
    xkb_keymap* m_keymap = nullptr;
    xkb_state* m_state = nullptr;
};
