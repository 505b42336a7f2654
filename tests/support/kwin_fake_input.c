/* Input for a headless KWin: its fake-input protocol (org_kde_kwin_fake_input),
 * which KWin grants to a program whose desktop file names the interface in
 * X-KDE-Wayland-Interfaces. Prints "ready" once KWin has it, then moves and
 * presses, a line of standard input each, answering "done" once KWin has it:
 * "move X Y" (layout pixels, fractions allowed), "press", "release" (the left
 * button), "right" (a click of the right button), "key CODE" (a press and
 * release of the Linux key code). Ends when its standard input closes. */
#include <stdio.h>
#include <string.h>

#include "fake-input-client-protocol.h"
#include "wayland_input_lines.h"

static int Handle(const char* line, void* data)
{
    struct org_kde_kwin_fake_input* input = data;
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
        return 0;
    }
    return 1;
}

int main(void)
{
    struct InputGlobal global;
    if (!InputConnect(&global, "kwin_fake_input", &org_kde_kwin_fake_input_interface, 4))
        return 1;
    struct org_kde_kwin_fake_input* input = global.bound;
    org_kde_kwin_fake_input_authenticate(input, "huelet tests", "input for the tests");
    if (wl_display_roundtrip(global.display) < 0) {
        fprintf(stderr, "kwin_fake_input: the compositor refused fake input\n");
        return 1;
    }
    const int lost = InputServe(&global, Handle, input);
    org_kde_kwin_fake_input_destroy(input);
    InputDisconnect(&global);
    return lost;
}
