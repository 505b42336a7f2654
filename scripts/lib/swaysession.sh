# A private headless sway for the Wayland tests: the headless backend with the
# pixman renderer, one 1280x1024 output, no input devices (input comes through
# swaymsg), its own XDG_RUNTIME_DIR. sway refuses to run as root, so as root
# it runs as the unprivileged user huelet-test (created when missing), and so
# do the programs sway_run starts.
#   start_swaysession DIR [WALLPAPER]   0 when sway answers, else 1 with the reason on stderr;
#                                       swaybg draws the wallpaper a moment later
#   sway_run CMD ...                    runs CMD inside the session (as its user)
#   stop_swaysession                    never fails
. "$(dirname "${BASH_SOURCE[0]}")/stop_process.sh"
SWAY_PID=
SWAY_DIR=
SWAY_USER=

# The command line that runs what follows inside the session.
sway_prefix() {
    SWAY_PREFIX=()
    [ -z "$SWAY_USER" ] || SWAY_PREFIX=(setpriv --reuid="$SWAY_USER" --regid="$(id -g "$SWAY_USER")" --clear-groups)
    SWAY_PREFIX+=(env -i PATH=/usr/bin:/bin HOME="$SWAY_DIR/home" XDG_RUNTIME_DIR="$SWAY_DIR/run"
                  WAYLAND_DISPLAY=wayland-1 SWAYSOCK="$SWAY_DIR/run/sway-ipc.sock" XDG_SESSION_TYPE=wayland
                  ASAN_OPTIONS="${ASAN_OPTIONS:-}" LSAN_OPTIONS="${LSAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}")
}

sway_run() {
    sway_prefix
    "${SWAY_PREFIX[@]}" "$@"
}

start_swaysession() {
    SWAY_DIR=$1
    local wallpaper=${2:-}
    local tool
    for tool in sway swaymsg grim setpriv; do
        command -v "$tool" >/dev/null || { echo "$tool is not installed" >&2; return 1; }
    done
    SWAY_USER=
    if [ "$(id -u)" -eq 0 ]; then
        SWAY_USER=huelet-test
        id "$SWAY_USER" >/dev/null 2>&1 ||
            useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "$SWAY_USER" ||
            { echo "cannot create the user $SWAY_USER to run sway" >&2; return 1; }
        # The test user walks into the folder and reads the build.
        chmod 0755 "$SWAY_DIR"
    fi
    mkdir -p "$SWAY_DIR/run" "$SWAY_DIR/home"
    chmod 0700 "$SWAY_DIR/run"
    [ -z "$SWAY_USER" ] || chown "$SWAY_USER" "$SWAY_DIR/run" "$SWAY_DIR/home"
    {
        echo "output HEADLESS-1 resolution 1280x1024 position 0 0"
        if [ -n "$wallpaper" ]; then
            echo "output HEADLESS-1 bg $wallpaper center #000000"
        else
            echo "output HEADLESS-1 bg #336699 solid_color"
        fi
        echo "default_border none"
        echo "focus_follows_mouse no"
        echo "seat * hide_cursor 0"
    } >"$SWAY_DIR/sway.config"
    chmod 0644 "$SWAY_DIR/sway.config"
    # Started directly (not through a function), so that $! is sway itself.
    sway_prefix
    "${SWAY_PREFIX[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 sway -c "$SWAY_DIR/sway.config" >"$SWAY_DIR/sway.log" 2>&1 &
    SWAY_PID=$!
    local n=0 sock
    while [ $n -lt 100 ]; do
        sock=$(ls "$SWAY_DIR"/run/sway-ipc.*.sock 2>/dev/null | head -n1 || true)
        if [ -n "$sock" ] && [ -S "$SWAY_DIR/run/wayland-1" ]; then
            ln -sf "$sock" "$SWAY_DIR/run/sway-ipc.sock"
            sway_run swaymsg -t get_outputs >/dev/null 2>&1 && break
        fi
        kill -0 "$SWAY_PID" 2>/dev/null || break
        sleep 0.1
        n=$((n + 1))
    done
    if ! sway_run swaymsg -t get_outputs >/dev/null 2>&1; then
        echo "sway did not start: $(tail -n 3 "$SWAY_DIR/sway.log" | tr '\n' ' ')" >&2
        stop_swaysession
        return 1
    fi
    return 0
}

stop_swaysession() {
    if [ -n "$SWAY_PID" ]; then
        stop_process "$SWAY_PID"
    fi
    SWAY_PID=
    return 0
}
