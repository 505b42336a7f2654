/*
 * Holds a Wayland keyboard's keymap text until a key needs it, then compiles it, or reuses one of
 * the last kCompiledKept compiled keymaps with the same text, and builds an xkb state on it.
 * SetModifiers stores its masks in m_mods so they can be replayed onto a state built later. Keysym
 * and ShiftHeld both go through Ready, so compiling happens on the first key after each keymap.
 */
#include "platform/wayland/KeyboardKeymap.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

// xkb_context_new may fail and leave m_context null; SetKeymap then refuses every keymap.
KeyboardKeymap::KeyboardKeymap() : m_context(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}

namespace {
// Keymaps kept compiled: the seat's own and those of a few typing programs.
constexpr std::size_t kCompiledKept = 4;
}  // namespace

KeyboardKeymap::~KeyboardKeymap()
{
    xkb_state_unref(m_state);
    xkb_keymap_unref(m_keymap);
    for (auto& [text, keymap] : m_compiled)
        xkb_keymap_unref(keymap);
    xkb_context_unref(m_context);
}

void KeyboardKeymap::SetKeymap(std::uint32_t format, int fd, std::uint32_t size)
{
    // The old state and keymap are released first, so a refused or unreadable keymap leaves none,
    // and Keysym gives 0 until the next one.
    xkb_state_unref(m_state);
    xkb_keymap_unref(m_keymap);
    m_state = nullptr;
    m_keymap = nullptr;
    m_pending = false;
    // The descriptor is closed on every path, since SetKeymap takes it over.
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || !m_context || size == 0) {
        close(fd);
        return;
    }
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (text == MAP_FAILED)
        return;
    // The text ends with its NUL within `size`; a keymap that is no keymap is refused by the parser.
    m_text.assign(static_cast<const char*>(text), size - 1);
    munmap(text, size);
    m_pending = true;
}

bool KeyboardKeymap::Ready()
{
    if (!m_pending)
        return m_state != nullptr;
    m_pending = false;
    // A reused keymap is moved to the back as the newest; for [A, B, C] with B found, the order
    // becomes [A, C, B].
    auto known = std::find_if(m_compiled.begin(), m_compiled.end(),
                              [&](const auto& entry) { return entry.first == m_text; });
    if (known == m_compiled.end()) {
        xkb_keymap* keymap =
            xkb_keymap_new_from_buffer(m_context, m_text.data(), m_text.size(),
                                       XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
        // m_pending is already cleared, so text that fails to compile is not tried again on every
        // key.
        if (!keymap)
            return false;
        // The oldest entry at the front is released to stay at kCompiledKept.
        if (m_compiled.size() >= kCompiledKept) {
            xkb_keymap_unref(m_compiled.front().second);
            m_compiled.erase(m_compiled.begin());
        }
        m_compiled.emplace_back(std::move(m_text), keymap);
    } else {
        std::rotate(known, known + 1, m_compiled.end());
    }
    m_text.clear();
    // An own reference, so evicting the entry from m_compiled later does not free the keymap in
    // use.
    m_keymap = xkb_keymap_ref(m_compiled.back().second);
    m_state = xkb_state_new(m_keymap);
    // Modifiers that came before the compile are replayed onto the new state.
    if (m_state)
        xkb_state_update_mask(m_state, m_mods[0], m_mods[1], m_mods[2], 0, 0, m_mods[3]);
    return m_state != nullptr;
}

void KeyboardKeymap::SetModifiers(std::uint32_t depressed, std::uint32_t latched,
                                  std::uint32_t locked, std::uint32_t group)
{
    m_mods[0] = depressed;
    m_mods[1] = latched;
    m_mods[2] = locked;
    m_mods[3] = group;
    if (m_state)
        xkb_state_update_mask(m_state, depressed, latched, locked, 0, 0, group);
}

std::uint32_t KeyboardKeymap::Keysym(std::uint32_t key)
{
    // Wayland's codes are the kernel's; the keymap's are 8 above them.
    return Ready() ? xkb_state_key_get_one_sym(m_state, key + 8) : 0;
}

bool KeyboardKeymap::ShiftHeld()
{
    // The xkb call returns -1 on error, so only a positive answer counts.
    return Ready() &&
           xkb_state_mod_name_is_active(m_state, XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) > 0;
}
