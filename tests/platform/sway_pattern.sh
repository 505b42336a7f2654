# What the sway tests share, sourced after scripts/lib/swaysession.sh with
# $work, $huelet, $top and skip() defined: a private headless sway whose
# wallpaper names every pixel's coordinates (coordinate_wallpaper.sh), a
# second output, a pointer device, and ways to read the screen and the window.
. "$top/tests/platform/coordinate_wallpaper.sh"

# Starts the session; out/ is where the session's user writes its files.
start_pattern_session() {
    write_wallpaper
    start_swaysession "$work" "$work/wall.png" || skip "headless sway cannot run here"
    sway_run test -x "$huelet" -a -r "$top/tests/lsan.supp" ||
        skip "the session's user cannot run $huelet (the source and build folders must be readable by others)"
    mkdir -m 0777 "$work/out"
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:intercept_tls_get_addr=0}:fast_unwind_on_malloc=0"
    export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$top/tests/lsan.supp:print_suppressions=0}"
}

# screen_at X Y: the colour grim reads there.
screen_at() { sway_run grim -g "$1,$2 1x1" - 2>/dev/null | convert - -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n1; }

# Waits until swaybg has drawn the wallpaper; skips the test if it never does.
wait_for_wallpaper() {
    local n=0
    until [ "$(screen_at 300 700)" = "$(expected_at 300 700)" ]; do
        n=$((n + 1)); [ $n -lt 100 ] || skip "swaybg never drew the wallpaper"; sleep 0.1
    done
}

# A second output HEADLESS-2 right of the first: its resolution, its scale
# and what sway shows on it (the wallpaper centred when not given).
second_output() {
    local bg=("${@:3}")
    [ ${#bg[@]} -gt 0 ] || bg=("$work/wall.png" center '#000000')
    sway_run swaymsg -q create_output
    sway_run swaymsg -q output HEADLESS-2 position 1280 0 resolution "$1" scale "$2" bg "${bg[@]}"
}

# The pointer device (wayland_pointer_device, $pointer_device) on the seat:
# its id in $holder, and pointer LINE to send it a line and wait for its answer.
start_pointer_device() {
    coproc HOLDER { sway_prefix; exec "${SWAY_PREFIX[@]}" "$pointer_device"; }
    holder=$HOLDER_PID
    read -r -t 10 line <&"${HOLDER[0]}" && [ "$line" = ready ] || skip "no virtual pointer on this compositor"
}
pointer() { echo "$1" >&"${HOLDER[1]}"; read -r -t 10 line <&"${HOLDER[0]}"; }

# A double-click of the left button where the cursor is. sway stamps each
# button event with the time it runs the command, and a program tells a
# double-click by those stamps: both clicks go in one command, as close
# together as a user's however long a loaded machine takes to start swaymsg.
double_click() {
    sway_run swaymsg -q 'seat - cursor press button1, seat - cursor release button1,' \
        'seat - cursor press button1, seat - cursor release button1'
}

# The program's window's top-left corner "x,y": the last "rect" before its app_id.
window_rect() { sway_run swaymsg -t get_tree | tr -d ' \n' | grep '"app_id":"huelet"' | sed 's/"app_id":"huelet".*//' |
                    grep -o '"rect":{"x":[0-9]*,"y":[0-9]*' | tail -n1 | sed 's/.*"x":\([0-9]*\),"y":\([0-9]*\)/\1,\2/'; }
# Starts the program's window on sway as $gui, its output in gui.log, and
# sets $rect to its corner once sway shows it ("" when not within 10 s).
start_window_on_sway() {
    local n=0
    sway_prefix
    "${SWAY_PREFIX[@]}" QT_QPA_PLATFORM=wayland "$huelet" >"$work/gui.log" 2>&1 &
    gui=$!
    until rect=$(window_rect) && [ -n "$rect" ]; do
        n=$((n + 1)); [ $n -lt 100 ] || break; sleep 0.1
    done
}
# Sets $rect once sway has settled the window (two reads agree), then lets it draw.
settled_window_rect() {
    local n=0 last=
    while [ $n -lt 20 ]; do
        sleep 0.3; rect=$(window_rect); [ -n "$rect" ] && [ "$rect" = "$last" ] && break
        last=$rect n=$((n + 1))
    done
    sleep 0.5
}

# The session bus of the desktop and the portal on it, for the portal route:
# the wlroots backend takes the screenshots, the GTK one answers whether they
# are allowed; the wlroots backend casts the one output without asking
# (its configuration), and WirePlumber links a screen cast's stream to its
# reader. Adds what it starts to $pids (for the caller to end); skips
# without the parts (WirePlumber only leaves the cast unlinked). in_session
# runs a command on that bus. With an argument, that program (the test's
# stand-in portal, fake_screencast_portal) takes the portal's place.
start_portal() {
    local part
    for part in dbus-daemon pipewire dbus-update-activation-environment; do
        command -v $part >/dev/null || skip "$part is not installed"
    done
    for part in xdg-desktop-portal xdg-desktop-portal-wlr xdg-desktop-portal-gtk; do
        [ -x /usr/libexec/$part ] || skip "$part is not installed"
    done
    bus="unix:path=$SWAY_DIR/run/bus"
    mkdir -p "$SWAY_DIR/home/.config/xdg-desktop-portal-wlr"
    printf '[screencast]\nchooser_type=none\noutput_name=HEADLESS-1\n' \
        >"$SWAY_DIR/home/.config/xdg-desktop-portal-wlr/config"
    [ -z "$SWAY_USER" ] || chown -R "$SWAY_USER" "$SWAY_DIR/home/.config"
    sway_prefix
    "${SWAY_PREFIX[@]}" dbus-daemon --session --nofork --address="$bus" >"$work/dbus.log" 2>&1 &
    pids+=($!)
    local n=0
    until [ -S "$SWAY_DIR/run/bus" ]; do n=$((n + 1)); [ $n -lt 50 ] || skip "no session bus"; sleep 0.1; done
    in_session dbus-update-activation-environment WAYLAND_DISPLAY XDG_CURRENT_DESKTOP XDG_RUNTIME_DIR ||
        skip "the session bus takes no activation environment"
    sway_prefix
    "${SWAY_PREFIX[@]}" DBUS_SESSION_BUS_ADDRESS="$bus" XDG_CURRENT_DESKTOP=sway pipewire >"$work/pipewire.log" 2>&1 &
    pids+=($!)
    # The wlroots backend casts only when PipeWire already listens as it starts.
    n=0
    until [ -S "$SWAY_DIR/run/pipewire-0" ]; do n=$((n + 1)); [ $n -lt 50 ] || skip "PipeWire does not start"; sleep 0.1; done
    if command -v wireplumber >/dev/null; then
        "${SWAY_PREFIX[@]}" DBUS_SESSION_BUS_ADDRESS="$bus" XDG_CURRENT_DESKTOP=sway wireplumber >"$work/wireplumber.log" 2>&1 &
        pids+=($!)
    fi
    if [ -n "${1:-}" ]; then
        "${SWAY_PREFIX[@]}" DBUS_SESSION_BUS_ADDRESS="$bus" "$1" --screen 1280x1024 >"$work/portal.log" 2>&1 &
        pids+=($!)
        n=0
        until grep -q ready "$work/portal.log"; do
            n=$((n + 1)); [ $n -lt 50 ] || skip "the stand-in portal did not start: $(cat "$work/portal.log")"; sleep 0.1
        done
        return
    fi
    "${SWAY_PREFIX[@]}" DBUS_SESSION_BUS_ADDRESS="$bus" XDG_CURRENT_DESKTOP=sway \
        /usr/libexec/xdg-desktop-portal >"$work/portal.log" 2>&1 &
    pids+=($!)
}
in_session() { sway_run env DBUS_SESSION_BUS_ADDRESS="$bus" XDG_CURRENT_DESKTOP=sway "$@"; }
