/* Gives a headless compositor's seat a pointer: without an input device the
 * seat has no pointer capability and no client gets pointer events, even for
 * the moves and clicks swaymsg makes. Holds a virtual pointer
 * (zwlr_virtual_pointer_v1) until its standard input closes or it is killed. Prints "ready"
 * once the compositor has it. It also moves and presses, a line of standard input each,
 * answering "done" once the compositor has it: "move X Y [W H]" (in a layout of W x H,
 * 1280x1024 unless given),
 * "press", "release" (the left button). Unlike swaymsg's cursor commands, a move with the
 * button held reaches the window that took the press. */
#include <stdio.h>
#include <string.h>
#include <time.h>

#include "wayland_input_lines.h"
#include "wlr-virtual-pointer-unstable-v1-client-protocol.h"

static int Handle(const char* line, void* data)
{
    struct zwlr_virtual_pointer_v1* pointer = data;
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint32_t ms = (uint32_t)(now.tv_sec * 1000 + now.tv_nsec / 1000000);
    unsigned x, y, width = 1280, height = 1024;
    if (sscanf(line, "move %u %u %u %u", &x, &y, &width, &height) >= 2)
        zwlr_virtual_pointer_v1_motion_absolute(pointer, ms, x, y, width, height);
    else if (strncmp(line, "press", 5) == 0)
        zwlr_virtual_pointer_v1_button(pointer, ms, 0x110 /* BTN_LEFT */,
                                       WL_POINTER_BUTTON_STATE_PRESSED);
    else if (strncmp(line, "release", 7) == 0)
        zwlr_virtual_pointer_v1_button(pointer, ms, 0x110, WL_POINTER_BUTTON_STATE_RELEASED);
    else
        return 0;
    zwlr_virtual_pointer_v1_frame(pointer);
    return 1;
}

int main(void)
{
    struct InputGlobal global;
    if (!InputConnect(&global, "wayland_pointer_device", &zwlr_virtual_pointer_manager_v1_interface,
                      1))
        return 1;
    struct zwlr_virtual_pointer_manager_v1* manager = global.bound;
    struct zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, NULL);
    wl_display_roundtrip(global.display);
    const int lost = InputServe(&global, Handle, pointer);
    zwlr_virtual_pointer_v1_destroy(pointer);
    zwlr_virtual_pointer_manager_v1_destroy(manager);
    InputDisconnect(&global);
    return lost;
}
