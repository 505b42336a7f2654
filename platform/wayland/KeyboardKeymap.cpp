#include "platform/wayland/KeyboardKeymap.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <sys/mman.h>
#include <unistd.h>

KeyboardKeymap::KeyboardKeymap() : m_context(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}

KeyboardKeymap::~KeyboardKeymap()
{
    xkb_state_unref(m_state);
    xkb_keymap_unref(m_keymap);
    xkb_context_unref(m_context);
}

void KeyboardKeymap::SetKeymap(std::uint32_t format, int fd, std::uint32_t size)
{
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || !m_context || size == 0) {
        close(fd);
        return;
    }
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (text == MAP_FAILED)
        return;
    // The text ends with its NUL within `size`; a keymap that is no keymap is refused by the parser.
    xkb_keymap* keymap =
        xkb_keymap_new_from_buffer(m_context, static_cast<const char*>(text), size - 1,
                                   XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    munmap(text, size);
    if (!keymap)
        return;
    xkb_state_unref(m_state);
    xkb_keymap_unref(m_keymap);
    m_keymap = keymap;
    m_state = xkb_state_new(keymap);
}

void KeyboardKeymap::SetModifiers(std::uint32_t depressed, std::uint32_t latched,
                                  std::uint32_t locked, std::uint32_t group)
{
    if (m_state)
        xkb_state_update_mask(m_state, depressed, latched, locked, 0, 0, group);
}

std::uint32_t KeyboardKeymap::Keysym(std::uint32_t key) const
{
    // Wayland's codes are the kernel's; the keymap's are 8 above them.
    return m_state ? xkb_state_key_get_one_sym(m_state, key + 8) : 0;
}

bool KeyboardKeymap::ShiftHeld() const
{
    return m_state &&
           xkb_state_mod_name_is_active(m_state, XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) > 0;
}
