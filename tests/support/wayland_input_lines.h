/* What the tests' Wayland input helpers share (wayland_pointer_device on
 * wlroots compositors, kwin_fake_input on KWin): the connection, the one
 * global each needs, and their line protocol on standard input and output. */
#pragma once

#include <stdint.h>

#include <wayland-client.h>

struct InputGlobal {
    struct wl_display* display;
    struct wl_registry* registry;
    const struct wl_interface* interface;
    uint32_t version;
    void* bound; /* the global, bound at `version`; NULL where not offered */
};

/* Connects and binds `interface` at `version` (offered at that version or
 * above). On failure says why on stderr, named `program`, and returns 0. */
int InputConnect(struct InputGlobal* global, const char* program,
                 const struct wl_interface* interface, uint32_t version);

/* Prints "ready", then hands each line of standard input to `handle` (which
 * returns 0 for a line it does not know, skipped) and answers "done" once the
 * compositor has what it sent. Returns 0 when standard input ended, 1 when
 * the compositor went away. */
int InputServe(struct InputGlobal* global, int (*handle)(const char* line, void* data), void* data);

/* Ends the connection (the caller destroys what it made from the global first). */
void InputDisconnect(struct InputGlobal* global);
