/*
 * Connects to the Wayland compositor, binds one global chosen by interface name and minimum
 * version through a registry listener, and runs the line loop the input helpers share.
 * InputConnect must come first, since InputServe's roundtrips need its display. The bound object
 * belongs to the caller, who destroys it before InputDisconnect.
 */
#include "wayland_input_lines.h"

#include <stdio.h>
#include <string.h>

static void Global(void* data, struct wl_registry* registry, uint32_t name, const char* interface,
                   uint32_t version)
{
    struct InputGlobal* global = data;
    /* Only the first matching offer is bound, and at the requested version even when a newer one
       is offered. */
    if (!global->bound && strcmp(interface, global->interface->name) == 0 &&
        version >= global->version)
        global->bound = wl_registry_bind(registry, name, global->interface, global->version);
}

/* Removals are ignored, so bound stays set even if the global is withdrawn. */
static void GlobalRemove(void* data, struct wl_registry* registry, uint32_t name)
{
    (void)data;
    (void)registry;
    (void)name;
}

static const struct wl_registry_listener kListener = {Global, GlobalRemove};

int InputConnect(struct InputGlobal* global, const char* program,
                 const struct wl_interface* interface, uint32_t version)
{
    memset(global, 0, sizeof *global);
    global->interface = interface;
    global->version = version;
    global->display = wl_display_connect(NULL);
    if (!global->display) {
        fprintf(stderr, "%s: no compositor\n", program);
        return 0;
    }
    global->registry = wl_display_get_registry(global->display);
    wl_registry_add_listener(global->registry, &kListener, global);
    /* One roundtrip delivers the globals advertised so far, so bound is settled when it returns. */
    wl_display_roundtrip(global->display);
    if (!global->bound) {
        fprintf(stderr, "%s: the compositor offers no %s (version %u)\n", program, interface->name,
                version);
        return 0;
    }
    return 1;
}

int InputServe(struct InputGlobal* global, int (*handle)(const char* line, void* data), void* data)
{
    printf("ready\n");
    fflush(stdout);
    char line[128];
    while (fgets(line, sizeof line, stdin)) {
        /* An unknown line gets no answer at all, not even an error. */
        if (!handle(line, data))
            continue;
        /* The roundtrip returns once the compositor has handled every request handle queued, which
           is what "done" promises. */
        if (wl_display_roundtrip(global->display) < 0)
            return 1;
        printf("done\n");
        fflush(stdout);
    }
    return 0;
}

void InputDisconnect(struct InputGlobal* global)
{
    wl_registry_destroy(global->registry);
    /* Flushes the registry's destroy request before the connection closes. */
    wl_display_roundtrip(global->display);
    wl_display_disconnect(global->display);
}
