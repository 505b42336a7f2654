#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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
    std::uint32_t Keysym(std::uint32_t key);
    bool ShiftHeld();

private:
    // The keymap that came last, compiled when a key first needs it.
    bool Ready();

    xkb_context* m_context = nullptr;
    xkb_keymap* m_keymap = nullptr;
    xkb_state* m_state = nullptr;
    // Compiling a keymap takes long (tens of milliseconds, far more on a
    // busy machine) and each keyboard that types sends its own: a virtual
    // keyboard per typing program, the seat's own again after it. So the
    // text is kept until a key comes, and the few keymaps seen last stay
    // compiled for when their keyboard types again.
    std::string m_text;
    bool m_pending = false;
    std::vector<std::pair<std::string, xkb_keymap*>> m_compiled;  // newest last
    std::uint32_t m_mods[4] = {};  // depressed, latched, locked, group
};
