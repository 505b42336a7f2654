#!/usr/bin/env bash
# Scaling and several monitors, on a display of its own: a 2560 x 1024 screen
# split into the monitors LEFT (primary, left) and RIGHT, whose root picture
# names every pixel's place (see coordinate_root.c). At each scale `huelet
# pick` must print the exact pixel under the pointer on both monitors, and
# scaling_display_tests checks the pick panel, the magnifier at the edge
# between the monitors, the region area and `capture full`. Last, a gap
# between the monitors must read black.
# $1 huelet, $2 cursor_serial, $3 coordinate_root, $4 scaling_display_tests.
set -u
huelet=$1
cursor_serial=$2
coordinate_root=$3
scaling_tests=$4
source "$(dirname "$0")/../support/program_session.sh" scaling
xvfb=
extra_cleanup() { [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null; }

: >"$work/display"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 2560x1024x24 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
wait_for '[ -s "$work/display" ]' || { fail "Xvfb did not start"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
xrandr --setmonitor '*LEFT' 1280/338x1024/270+0+0 screen >/dev/null &&
    xrandr --setmonitor RIGHT 1280/338x1024/270+1280+0 none >/dev/null || { fail "xrandr --setmonitor"; exit 1; }
[ "$(xrandr --listmonitors | head -n1)" = "Monitors: 2" ] || fail "monitors: $(xrandr --listmonitors)"
"$coordinate_root" || { fail "no root picture"; exit 1; }
export XDG_RUNTIME_DIR="$work/run" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"
mkdir -p -m 0700 "$work/run" && mkdir -p "$work/home/.config"

# The place a "#RRGGBB" colour of the root picture names, as "X,Y".
place_of() {
    local r=$((16#${1:1:2})) g=$((16#${1:3:2})) b=$((16#${1:5:2}))
    echo "$(((b >> 4) << 8 | r)),$(((b & 15) << 8 | g))"
}
# `huelet pick` with the pointer at X,Y: prints what it picked.
pick_at() {
    local before
    before=$("$cursor_serial")
    "$huelet" pick --style hex >"$work/out" 2>"$work/err" &
    pid=$!
    wait_for '[ "$("$cursor_serial")" != "$before" ]' || fail "pick never took the pointer"
    xdotool mousemove "$1" "$2" click 1
    wait $pid; pid=
    cat "$work/out"
}

# One configuration: NAME, the scales Qt must use, then VAR=VALUE... for its environment.
run_scale() {
    local name=$1 expect=$2 point got
    shift 2
    for point in 201,300 0,0 1279,1023 1280,0 1501,301 2559,1023 777,513; do
        got=$(export "$@"; pick_at "${point%,*}" "${point#*,}")
        [ "$(place_of "$got")" = "$point" ] || fail "$name: pick at $point gave $got ($(place_of "$got"))"
    done
    env "$@" HUELET_EXPECT_SCALES="$expect" QT_QPA_PLATFORM=xcb "$scaling_tests" >>"$work/log" 2>&1 ||
        fail "$name: scaling_display_tests failed"
}
run_scale "scale 1" "LEFT=1;RIGHT=1" QT_SCALE_FACTOR=1
run_scale "scale 1.5" "LEFT=1.5;RIGHT=1.5" QT_SCALE_FACTOR=1.5
run_scale "scale 2" "LEFT=2;RIGHT=2" QT_SCALE_FACTOR=2
run_scale "per screen 1 and 2" "LEFT=1;RIGHT=2" "QT_SCREEN_SCALE_FACTORS=LEFT=1;RIGHT=2"
echo "Xft.dpi: 192" | xrdb -merge
run_scale "Xft.dpi 192" "LEFT=2;RIGHT=2" HUELET_NOTHING=1
xrdb -load /dev/null

# A gap: LEFT shrinks to 1000 pixels, so 1000..1279 is on no monitor and reads black.
xrandr --delmonitor LEFT >/dev/null && xrandr --setmonitor '*LEFT' 1000/264x1024/270+0+0 screen >/dev/null ||
    fail "xrandr: no gap"
sleep 0.5
for case in 999,500:999,500 1100,500:0,0 1280,7:1280,7; do
    point=${case%:*}
    got=$(export QT_SCALE_FACTOR=2; pick_at "${point%,*}" "${point#*,}")
    [ "$(place_of "$got")" = "${case#*:}" ] || fail "gap: pick at $point gave $got"
done
"$huelet" capture full --monitor all -o "$work/all.png" 2>>"$work/log" || fail "gap: capture full --monitor all"
pixel() { convert "$work/all.png" -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -n1; }
[ "$(pixel 1100 500)" = "#000000" ] || fail "gap: captured $(pixel 1100 500) in the gap"
[ "$(place_of "$(pixel 999 500)")" = "999,500" ] || fail "gap: captured $(pixel 999 500) at 999,500"
[ "$(place_of "$(pixel 1280 7)")" = "1280,7" ] || fail "gap: captured $(pixel 1280 7) at 1280,7"
[ "$("$huelet" capture full -o "$work/primary.png" 2>&1; identify -format %wx%h "$work/primary.png")" = 1000x1024 ] ||
    fail "gap: the primary monitor is not 1000x1024"
[ $status = 0 ] && echo ok
exit $status
