#!/usr/bin/env bash
# Outputs at scale 2 on the wlroots route, read in device pixels: on a
# private headless sway whose wallpaper names every pixel's coordinates
# (tests/platform/sway_pattern.sh), with its output at scale 2, `capture
# full` keeps every device pixel (grim's picture), `huelet pick` and the
# window's Pick read the device pixel under the pointer, odd ones too (a
# virtual pointer puts it on half layout pixels), `capture window` and the
# region area hold every device pixel of what they take. Then a second
# output at scale 2 right of one at scale 1, and one at scale 2 left of one
# at scale 1: `capture full --monitor` of each equals grim's, picks read
# their device pixels.
# Skipped (exit 77) when sway, grim, swaybg or Qt's Wayland platform is missing.
# $1 huelet, $2 the wayland_pointer_device helper, $3 the source folder,
# $4 the wayland_test_window helper (a window of known content).
set -u
huelet=$1
pointer_device=$2
top=$3
test_window=${4:-}
. "$top/tests/platform/sway_test.sh"

work=$(mktemp -d /tmp/huelet-scale.XXXXXX)
holder=
gui=
cleanup() {
    set +e
    [ -z "$gui" ] || { kill "$gui"; wait "$gui"; } 2>/dev/null
    [ -z "$holder" ] || { kill "$holder"; wait "$holder"; }
    stop_swaysession
    [ -z "${HUELET_SHOTS:-}" ] || cp "$work"/out/*.png "$HUELET_SHOTS"/
    rm -rf "$work"
}
trap cleanup EXIT

. "$top/tests/platform/sway_pattern.sh"
start_pattern_session
run() { sway_run env QT_QPA_PLATFORM=wayland "$@"; }
wait_for_wallpaper

start_pointer_device

# A pick through the virtual pointer at device pixel X Y of a layout of
# W x H device pixels (a layout pixel is 2 device pixels at scale 2, so
# the pointer lands on half layout pixels): what it prints.
pick_device() {
    local x=$1 y=$2 w=$3 h=$4 n=0
    run "$huelet" pick --style hex >"$work/pick.out" 2>"$work/pick.err" &
    local pid=$!
    # The overlay shows a moment after start: clicks before it land on the wallpaper.
    while kill -0 $pid 2>/dev/null && [ $n -lt 50 ]; do
        sleep 0.2
        pointer "move $((x + 1)) $((y + 1)) $w $h"
        pointer "move $x $y $w $h"
        pointer press
        pointer release
        n=$((n + 1))
    done
    kill $pid 2>/dev/null
    wait $pid || { fail "pick at $x,$y: status $? $(cat "$work/pick.err")"; return; }
    cat "$work/pick.out"
}

# The one output at scale 2: 640x512 layout pixels, 1280x1024 device pixels.
sway_run swaymsg -q output HEADLESS-1 scale 2
n=0
until [ "$(sway_run grim - | identify -format '%w' -)" = 1280 ] && [ "$(screen_at 300 200)" = "$(expected_at 600 400)" ]; do
    n=$((n + 1)); [ $n -lt 50 ] || { fail "the output never showed at scale 2"; break; }; sleep 0.1
done
pointer "move 900 900 1280 1024"  # the pointer away from the points read
sway_run grim "$work/out/grim-scale2.png"
run "$huelet" capture full -o "$work/out/full-scale2.png" 2>"$work/capture.err" ||
    fail "capture full at scale 2: $(cat "$work/capture.err")"
size=$(identify -format '%wx%h' "$work/out/full-scale2.png" 2>/dev/null)
[ "$size" = 1280x1024 ] || fail "capture full at scale 2 is $size, the output has 1280x1024 device pixels"
differ=$(compare -metric AE "$work/out/grim-scale2.png" "$work/out/full-scale2.png" null: 2>&1)
[ "$differ" = "0" ] || fail "capture full at scale 2 differs from grim's picture in $differ pixels"
# swaybg draws the wallpaper centred in device pixels: each names its own coordinates.
for point in "601 401" "0 0" "1279 1023" "1001 3" "2 777"; do
    set -- $point
    want=$(expected_at "$1" "$2")
    [ "$(device_at "$1" "$2" "$work/out/grim-scale2.png")" = "$want" ] ||
        fail "grim reads $(device_at "$1" "$2" "$work/out/grim-scale2.png") at device $1,$2, the wallpaper names $want"
    got=$(pick_device "$1" "$2" 1280 1024)
    [ "$got" = "$want" ] || fail "pick at device $1,$2 (scale 2): '$got', the screen has $want"
done

# The window's Pick at scale 2: its magnifier while the pointer is on an
# odd device pixel, then the click sets the colour well to it. Window places
# from sway's tree are layout pixels; the virtual pointer takes device pixels.
start_window_on_sway
if [ -z "$rect" ]; then
    fail "the window never showed at scale 2: $(cat "$work/gui.log")"
else
    settled_window_rect
    wx=${rect%,*} wy=${rect#*,}
    well() { screen_at $((wx + 50)) $((wy + 132)); }
    for attempt in 1 2 3; do
        rect=$(window_rect) && [ -n "$rect" ] && wx=${rect%,*} wy=${rect#*,}
        pointer "move $((2 * (wx + 159))) $((2 * (wy + 259))) 1280 1024"; pointer press; pointer release
        sleep 0.5
        pointer "move 131 881 1280 1024"; sleep 0.2
        pointer "move 101 901 1280 1024"; sleep 0.5
        sway_run grim "$work/out/pick-scale2.png"
        pointer press; pointer release
        n=0
        until [ "$(well)" = "$(expected_at 101 901)" ]; do n=$((n + 1)); [ $n -lt 20 ] || break; sleep 0.1; done
        [ "$(well)" = "$(expected_at 101 901)" ] && break
    done
    [ "$(well)" = "$(expected_at 101 901)" ] ||
        fail "window Pick at device 101,901 (scale 2): the well shows $(well), the screen has $(expected_at 101 901)"
fi
[ -z "$gui" ] || { kill "$gui"; wait "$gui" 2>/dev/null; }
gui=

# capture window at scale 2: sway tells the window's frame in layout pixels;
# the capture holds its device pixels, as grim copies that rectangle.
app_rect() { sway_run swaymsg -t get_tree | tr -d ' \n' | grep "\"app_id\":\"$1\"" | sed "s/\"app_id\":\"$1\".*//" |
                 grep -o '"rect":{"x":[0-9]*,"y":[0-9]*,"width":[0-9]*,"height":[0-9]*},"deco_rect":{[^}]*"height":[0-9]*' |
                 tail -n1 | sed 's/.*"x":\([0-9]*\),"y":\([0-9]*\),"width":\([0-9]*\),"height":\([0-9]*\)},.*"height":\([0-9]*\)/\1 \2 \3 \4 \5/' |
                 { read -r x y w h t && echo "$x $((y - t)) $w $((h + t))"; }; }
if [ -n "$test_window" ]; then
    sway_run swaymsg -q 'for_window [app_id="huelet-test-window"] floating enable'
    sway_prefix
    "${SWAY_PREFIX[@]}" QT_QPA_PLATFORM=wayland "$test_window" >"$work/pattern.out" 2>&1 &
    gui=$!
    n=0
    until grep -q ready "$work/pattern.out" && prect=$(app_rect huelet-test-window) && [ -n "$prect" ]; do
        n=$((n + 1)); [ $n -lt 100 ] || break; sleep 0.1
    done
    sleep 0.5
    set -- $(app_rect huelet-test-window)
    if [ $# != 4 ]; then
        fail "the pattern window never showed at scale 2: $(cat "$work/pattern.out")"
    else
        run "$huelet" capture window -o "$work/out/window-scale2.png" 2>"$work/window.err" &
        pid=$! n=0
        while kill -0 $pid 2>/dev/null && [ $n -lt 50 ]; do
            sleep 0.2
            pointer "move $((2 * ($1 + 100) + 1)) $((2 * ($2 + 80) + 1)) 1280 1024"; pointer press; pointer release
            n=$((n + 1))
        done
        kill $pid 2>/dev/null
        if wait $pid; then
            pointer "move 5 5 1280 1024"
            sleep 0.2
            sway_run grim -g "$1,$2 $3x$4" "$work/out/window-scale2-grim.png"
            differ=$(compare -metric AE "$work/out/window-scale2-grim.png" "$work/out/window-scale2.png" null: 2>&1)
            [ "$differ" = 0 ] || fail "capture window at scale 2 differs from grim's copy of $1,$2 $3x$4 (layout pixels): $differ"
        else
            fail "capture window at scale 2: $(cat "$work/window.err")"
        fi
    fi
    kill $gui; wait $gui 2>/dev/null; gui=
fi

# The region area at scale 2 covers the output with the frozen desktop in
# device pixels; a double-click inside takes the region unscaled, every
# device pixel of it. Where it
# lies is read from its first pixel, which names its coordinates.
pointer "move 900 900 1280 1024"
sleep 0.3
sway_run grim "$work/out/grim-scale2.png"
run "$huelet" capture region -o "$work/out/region-scale2.png" 2>"$work/region.err" &
pid=$!
sleep 3
pointer "move 640 512 1280 1024"
sleep 0.3
sway_run grim "$work/out/region-area-scale2.png"
pointer press; pointer release; pointer press; pointer release
n=0
while kill -0 $pid 2>/dev/null && [ $n -lt 50 ]; do n=$((n + 1)); sleep 0.1; done
kill $pid 2>/dev/null
if ! wait $pid; then
    fail "capture region at scale 2: $(cat "$work/region.err")"
else
    set -- $(convert "$work/out/region-scale2.png" -crop 1x1+0+0 -depth 8 txt:- | tail -n1 |
                 sed 's/.*(\([0-9]*\),\([0-9]*\),\([0-9]*\).*/\1 \2 \3/')
    rx=$(($1 + 256 * ($3 % 16))) ry=$(($2 + 256 * ($3 / 16)))
    size=$(identify -format '%wx%h' "$work/out/region-scale2.png")
    convert "$work/out/grim-scale2.png" -crop "$size+$rx+$ry" +repage "$work/out/region-scale2-grim.png"
    differ=$(compare -metric AE "$work/out/region-scale2-grim.png" "$work/out/region-scale2.png" null: 2>&1)
    # The area starts 300x300 layout pixels large: 600x600 device pixels.
    [ "$size" = 600x600 ] && [ "$differ" = 0 ] ||
        fail "capture region at scale 2: $size from device $rx,$ry, $differ pixels differ from grim's"
fi

# Back to scale 1, and a second output at scale 2 right of the first, the
# wallpaper centred on it too: 320x240 layout pixels, 640x480 device pixels
# from (1280, 0).
sway_run swaymsg -q output HEADLESS-1 scale 1
second_output 640x480 2
n=0
until [ "$(sway_run grim -o HEADLESS-2 - | identify -format '%wx%h' -)" = 640x480 ] &&
    [ "$(sway_run grim -o HEADLESS-2 - | convert - -crop 1x1+0+0 -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}')" = "$(expected_at 320 272)" ]; do
    n=$((n + 1)); [ $n -lt 50 ] || { fail "the second output never showed at scale 2"; break; }; sleep 0.1
done
pointer "move 5 5 1600 1024"
sway_run grim -o HEADLESS-2 "$work/out/grim-second.png"
run "$huelet" capture full --monitor HEADLESS-2 -o "$work/out/full-second.png" 2>"$work/capture.err" ||
    fail "capture full --monitor HEADLESS-2: $(cat "$work/capture.err")"
differ=$(compare -metric AE "$work/out/grim-second.png" "$work/out/full-second.png" null: 2>&1)
[ "$differ" = "0" ] || fail "capture full --monitor HEADLESS-2 differs from grim's picture of it in $differ pixels"
# The layout is 1600 x 1024 layout pixels; device pixel 1280 + 2 x + 1 is at 1280 + x + 0.5.
# The virtual pointer's unit is then half a layout pixel: a layout of 3200 x 2048.
for point in "101 51" "0 0" "639 479"; do
    set -- $point
    got=$(pick_device $((2560 + $1)) $(($2)) 3200 2048)
    want=$(device_at "$1" "$2" "$work/out/grim-second.png")
    [ "$got" = "$want" ] || fail "pick at device $((1280 + $1)),$2 (second output, scale 2): '$got', the screen has $want"
done

# The output at scale 2 left of one at scale 1 (a laptop beside a monitor):
# in the layout the second starts at 640, in device pixels at 1280, where
# the first one's pixels end; each is read whole and picked on.
sway_run swaymsg -q output HEADLESS-1 scale 2
sway_run swaymsg -q output HEADLESS-2 position 640 0 scale 1
n=0
until [ "$(sway_run grim -o HEADLESS-2 - | identify -format '%wx%h' -)" = 640x480 ] &&
    [ "$(sway_run grim -o HEADLESS-1 - | identify -format '%wx%h' -)" = 1280x1024 ] &&
    [ "$(screen_at 640 0)" = "$(expected_at 320 272)" ]; do
    n=$((n + 1)); [ $n -lt 50 ] || { fail "the outputs never showed at scales 2 and 1"; break; }; sleep 0.1
done
pointer "move 900 1000 1280 512"
for monitor in HEADLESS-1 HEADLESS-2; do
    sway_run grim -o $monitor "$work/out/grim-mixed-$monitor.png"
    run "$huelet" capture full --monitor $monitor -o "$work/out/full-mixed-$monitor.png" 2>"$work/capture.err" ||
        fail "capture full --monitor $monitor (scales 2 and 1): $(cat "$work/capture.err")"
    differ=$(compare -metric AE "$work/out/grim-mixed-$monitor.png" "$work/out/full-mixed-$monitor.png" null: 2>&1)
    [ "$differ" = "0" ] || fail "capture full --monitor $monitor (scales 2 and 1) differs from grim's picture of it in $differ pixels"
done
# The virtual pointer over the 1280 x 512 layout in half layout pixels.
got=$(pick_device 601 401 2560 1024)
[ "$got" = "$(expected_at 601 401)" ] || fail "pick at device 601,401 (scale 2 beside scale 1): '$got', the screen has $(expected_at 601 401)"
got=$(pick_device $((2 * (640 + 101))) $((2 * 51)) 2560 1024)
want=$(device_at 101 51 "$work/out/grim-mixed-HEADLESS-2.png")
[ "$got" = "$want" ] || fail "pick at device 1381,51 (scale 1 beside scale 2): '$got', the screen has $want"

[ $status = 0 ] && echo ok
exit $status
