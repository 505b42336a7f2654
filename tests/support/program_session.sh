# Shared by the shell tests that run the real program on a display.
# `source program_session.sh NAME` sets `work` (a temporary folder, removed at
# exit), `status` (the script's exit status) and `pid` (the program, killed at
# exit), and defines fail, wait_for, isolate_program, the window lookups
# visible and visible_count, and the window states placed and menu_open. A script that starts
# more may define extra_cleanup, which runs at exit before the folder goes.
work=$(mktemp -d "/tmp/huelet-$1.XXXXXX")
source "$(dirname "${BASH_SOURCE[0]}")/copy_program.sh"
status=0
pid=
fail() { echo "FAIL: $*" >&2; status=1; }
# Evaluates $1 every 0.1 s until it holds; fails after 20 s. Generous: only
# a failing check waits that long, and beside the Wayland tests an ASan
# build of the program is slow to start on a loaded machine.
wait_for() { local n=0; until eval "$1"; do sleep 0.1; n=$((n + 1)); [ $n -lt 200 ] || return 1; done; }
# The window lookups, through xdotool. PATTERN is a title pattern; the
# program's main window ('^Huelet$') when left out.
# visible [PATTERN]: id of the first visible window it matches, or nothing.
visible() { xdotool search --onlyvisible --name "${1:-^Huelet\$}" 2>/dev/null | head -n1; }
visible_count() { xdotool search --onlyvisible --name "${1:-^Huelet\$}" 2>/dev/null | wc -l; }
# placed ID: the main window ID stands where the program puts it once the
# window manager framed it (a moment after it shows): its frame 380 pixels
# left of the work area's right edge, centred upright in the work area.
# Clicks at its controls before then may land where it no longer is.
placed() {
    local l t b wx wy ww wh x y h rest
    read -r l _ t b <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)"
    read -r wx wy ww wh rest <<<"$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)"
    read -r x y h <<<"$(xwininfo -id "$1" 2>/dev/null |
        sed -n 's/.*Absolute upper-left [XY]: *//p; s/^ *Height: *//p' | tr '\n' ' ')"
    [ -n "$b" ] && [ -n "$wh" ] && [ -n "$h" ] || return 1
    [ $((x - l)) = $((wx + ww - 380)) ] && [ $((y - t)) = $(((wy + wh - h - t - b) / 2)) ]
}
# menu_open: one of the program's menus is open on the screen.
menu_open() {
    local w
    for w in $(xdotool search --onlyvisible --classname '^huelet$' 2>/dev/null); do
        xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q '_MENU' && return 0
    done
    return 1
}
session_cleanup() {
    [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    if declare -F extra_cleanup >/dev/null; then extra_cleanup; fi
    [ "$status" = 0 ] || cat "$work/log" >&2 2>/dev/null
    rm -rf "$work"
}
trap session_cleanup EXIT
# A copy of the program at $work/bin/huelet with a home, configuration and
# runtime folder of its own. The program keeps its settings beside itself
# when it may write there, so its settings file lands in $work/bin.
isolate_program() {
    mkdir -p "$work/bin" "$work/home" "$work/run"
    chmod 700 "$work/run"
    copy_program "$1" "$work/bin"
    export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
}
