/* Input for a headless KWin: its fake-input protocol (org_kde_kwin_fake_input),
 * which KWin grants to a program whose desktop file names the interface in
 * X-KDE-Wayland-Interfaces. Prints "ready" once KWin has it, then moves and
 * presses, a line of standard input each, answering "done" once KWin has it:
 * "move X Y" (layout pixels, fractions allowed), "press", "release" (the left
 * button), "right" (a click of the right button), "key CODE" (a press and
 * release of the Linux key code). Ends when its standard input closes. */
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <wayland-client.h>

#include "fake-input-client-protocol.h"

static struct org_kde_kwin_fake_input* input;

static void global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version)
{
    (void)data;
    if (strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        input = wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4);
}

static void global_remove(void* data, struct wl_registry* registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener listener = {global, global_remove};

int main(void)
{
    struct wl_display* display = wl_display_connect(NULL);
    if (!display) {
        fprintf(stderr, "kwin_fake_input: no compositor\n");
        return 1;
    }
    struct wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, NULL);
    wl_display_roundtrip(display);
    if (!input) {
        fprintf(stderr, "kwin_fake_input: the compositor offers no fake input (version 4)\n");
        return 1;
    }
    org_kde_kwin_fake_input_authenticate(input, "huelet tests", "input for the tests");
    if (wl_display_roundtrip(display) < 0) {
        fprintf(stderr, "kwin_fake_input: the compositor refused fake input\n");
        return 1;
    }
    printf("ready\n");
    fflush(stdout);
    char line[128];
    while (fgets(line, sizeof line, stdin)) {
        double x, y;
        unsigned key;
        if (sscanf(line, "move %lf %lf", &x, &y) == 2) {
            org_kde_kwin_fake_input_pointer_motion_absolute(input, wl_fixed_from_double(x),
                                                            wl_fixed_from_double(y));
        } else if (strncmp(line, "press", 5) == 0) {
            org_kde_kwin_fake_input_button(input, 0x110 /* BTN_LEFT */,
                                           WL_POINTER_BUTTON_STATE_PRESSED);
        } else if (strncmp(line, "release", 7) == 0) {
            org_kde_kwin_fake_input_button(input, 0x110, WL_POINTER_BUTTON_STATE_RELEASED);
        } else if (strncmp(line, "right", 5) == 0) {
            org_kde_kwin_fake_input_button(input, 0x111 /* BTN_RIGHT */,
                                           WL_POINTER_BUTTON_STATE_PRESSED);
            org_kde_kwin_fake_input_button(input, 0x111, WL_POINTER_BUTTON_STATE_RELEASED);
        } else if (sscanf(line, "key %u", &key) == 1) {
            org_kde_kwin_fake_input_keyboard_key(input, key, WL_KEYBOARD_KEY_STATE_PRESSED);
            org_kde_kwin_fake_input_keyboard_key(input, key, WL_KEYBOARD_KEY_STATE_RELEASED);
        } else {
            continue;
        }
        if (wl_display_roundtrip(display) < 0)
            return 1;
        printf("done\n");
        fflush(stdout);
    }
    org_kde_kwin_fake_input_destroy(input);
    wl_registry_destroy(registry);
    wl_display_roundtrip(display);
    wl_display_disconnect(display);
    return 0;
}
