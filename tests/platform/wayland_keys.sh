#!/usr/bin/env bash
# Picking with the keys on a private headless sway (the wallpaper names
# every pixel's coordinates, grim reads the screen, wtype types): no program
# may move the pointer there, so the pick overlay keeps a point of its own.
# The arrows move it a device pixel (ten with Shift), its mark shows where it
# is, Return picks it: `huelet pick` prints that pixel's colour, the window's
# Pick sets its colour well to it; Esc cancels `huelet pick` with a word.
# Skipped (exit 77) when sway, grim, wtype or Qt's Wayland platform is
# missing or sway cannot start here.
# Then the main window's Always on Top: unchecked and disabled, with the
# reason in its tip (app_wayland_tests, inside the session).
# $1 huelet, $2 the wayland_pointer_device helper, $3 the source folder,
# $4 app_wayland_tests.
set -u
huelet=$1
pointer_device=$2
top=$3
window_tests=$4
more_tools=wtype
. "$top/tests/platform/sway_test.sh"

work=$(mktemp -d /tmp/huelet-keys.XXXXXX)
gui=
keyboard=
holder=
cleanup() {
    set +e
    [ -z "$gui" ] || { kill "$gui"; wait "$gui"; } 2>/dev/null
    [ -z "$keyboard" ] || { kill "$keyboard"; wait "$keyboard"; } 2>/dev/null
    [ -z "$holder" ] || { kill "$holder"; wait "$holder"; } 2>/dev/null
    stop_swaysession
    [ -z "${HUELET_SHOTS:-}" ] || cp "$work"/out/*.png "$HUELET_SHOTS"/ 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

. "$top/tests/platform/sway_pattern.sh"
start_pattern_session
run() { sway_run env QT_QPA_PLATFORM=wayland "$@"; }
# Each wtype is a keyboard of its own for as long as it runs: it waits a
# moment before and after its keys, or the seat may lose them with it.
keys() { sway_run wtype -s 200 "$@" -s 200; }
# The session has no keyboard of its own: one wtype that waits keeps one on
# the seat, so that a client's keyboard stays while each typing wtype comes
# and goes.
sway_prefix
"${SWAY_PREFIX[@]}" wtype -s 3600000 &
keyboard=$!
# ... and a pointer device, so that clients receive pointer events.
start_pointer_device
wait_for_wallpaper

# mark_at X Y: the point's mark (black arms 16 to 28 pixels from it) shows
# there, its right arm and, by the top edge, its lower one, else its upper.
mark_at() {
    local n=0 ay=$(($2 - 22))
    [ "$2" -ge 22 ] || ay=$(($2 + 22))
    until [ "$(screen_at $(($1 + 22)) "$2")" = "#000000" ] && [ "$(screen_at "$1" "$ay")" = "#000000" ]; do
        n=$((n + 1)); [ $n -lt ${3:-50} ] || return 1; sleep 0.1
    done
}
# With the pointer in the top-left corner the overlay's point is 0,0 once
# it is up: Left keeps it there and shows its mark, so the first mark there
# says the overlay has the keys (10 s).
overlay_up() {
    sway_run swaymsg -q seat - cursor set 0 0
    local n=0
    until [ $n -ge "${1:-50}" ]; do
        keys -k Left
        mark_at 0 0 3 && return 0
        n=$((n + 1))
    done
    return 1
}
# From 0,0 to 300,700 by tens, then right, right, left, Shift+down, up: 301,709.
move_keys() {
    keys -M shift $(printf -- '-k Right %.0s' $(seq 30)) $(printf -- '-k Down %.0s' $(seq 70)) -m shift
    keys -k Right -k Right -k Left
    keys -M shift -k Down -m shift
    keys -k Up
}

# huelet pick: the keys alone.
run "$huelet" pick --style hex >"$work/pick.out" 2>"$work/pick.err" &
pid=$!
overlay_up || fail "huelet pick: the overlay never showed"
move_keys
mark_at 301 709 || fail "huelet pick: no mark at 301,709 (right of it $(screen_at 323 709))"
[ "$(screen_at 301 709)" = "$(expected_at 301 709)" ] || fail "the mark covers the point it marks"
sway_run grim "$work/out/keys-mark.png"
keys -k Return
wait $pid; got=$?
[ $got = 0 ] || fail "huelet pick: Return ended it with status $got: $(cat "$work/pick.err")"
[ "$(cat "$work/pick.out")" = "$(expected_at 301 709)" ] ||
    fail "huelet pick by keys: '$(cat "$work/pick.out")', the screen has $(expected_at 301 709) at 301,709"

# Esc cancels, and says so.
run "$huelet" pick >"$work/pick.out" 2>"$work/pick.err" &
pid=$!
overlay_up || fail "huelet pick: the overlay never showed again"
keys -k Escape
wait $pid; got=$?
[ $got = 1 ] && [ ! -s "$work/pick.out" ] && [ "$(cat "$work/pick.err")" = "huelet pick: cancelled" ] ||
    fail "Esc: status $got, printed '$(cat "$work/pick.out")', said '$(cat "$work/pick.err")'"

# The window's Pick: the button starts the overlay, the keys move the point,
# Return sets the colour well (50,132 inside the window) to its colour.
start_window_on_sway
if [ -z "$rect" ]; then
    fail "the window never showed: $(cat "$work/gui.log")"
else
    settled_window_rect
    wx=${rect%,*} wy=${rect#*,}
    # A loaded machine may lose the press on Pick: it is given again.
    up=
    for attempt in 1 2 3; do
        rect=$(window_rect) && [ -n "$rect" ] && wx=${rect%,*} wy=${rect#*,}
        sway_run swaymsg -q seat - cursor set $((wx + 159)) $((wy + 259))
        sway_run swaymsg -q seat - cursor press button1
        sway_run swaymsg -q seat - cursor release button1
        sleep 0.5
        overlay_up 15 && up=1 && break
    done
    [ -n "$up" ] || { sway_run grim "$work/out/keys-window.png"; fail "the window's Pick: the overlay never showed"; }
    move_keys
    mark_at 301 709 || fail "the window's Pick: no mark at 301,709"
    keys -k Return
    n=0
    until [ "$(screen_at $((wx + 50)) $((wy + 132)))" = "$(expected_at 301 709)" ]; do
        n=$((n + 1)); [ $n -lt 30 ] || break; sleep 0.1
    done
    [ $n -lt 30 ] || fail "the window's Pick by keys: the well shows $(screen_at $((wx + 50)) $((wy + 132))), not $(expected_at 301 709)"
fi
[ -z "$gui" ] || { kill "$gui"; wait "$gui"; } 2>/dev/null
gui=
run "$window_tests" >"$work/window-tests.log" 2>&1 || fail "the main window on Wayland: $(grep -A6 Failure "$work/window-tests.log")"

[ $status = 0 ] && echo "wayland keys: all checks passed"
exit $status
