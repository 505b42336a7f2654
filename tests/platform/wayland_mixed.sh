#!/usr/bin/env bash
# Outputs of different scales side by side, on both routes, and what the
# terminal commands draw where the pointer is hidden. A private headless
# sway: HEADLESS-1 at scale 1 (1280x1024), HEADLESS-2 right of it at scale 2
# (1280x1024 device pixels, 640x512 layout pixels from layout x 1280), the
# wallpaper naming each device pixel's coordinates on both (red x % 256,
# green y % 256, blue x / 256 + 16 * (y / 256), output-local).
#   wlroots route: `huelet pick` draws the magnifier (the point 3 times
#   enlarged) and X/Y on the overlay beside the point, clear of it;
#   `capture window` frames the window under the pointer; the region area
#   shows each output's own pixels, and a region dragged on HEADLESS-2
#   captures its device pixels.
#   Portal route (xdg-desktop-portal-wlr, whose grim draws the layout at
#   scale 2): `capture full --monitor all` holds each output's device pixels,
#   picks on either output read the device pixel under the click, `capture
#   window` of a window on HEADLESS-2 holds its device pixels, and no
#   screenshot file is left in the home folder.
# Skipped (exit 77) when sway, grim, the portal or Qt's Wayland platform is missing.
# $1 huelet, $2 the wayland_pointer_device helper, $3 the source folder,
# $4 the wayland_test_window helper.
set -u
huelet=$1
pointer_device=$2
top=$3
test_window=$4
more_tools="dbus-daemon pipewire dbus-update-activation-environment"
. "$top/tests/platform/sway_test.sh"

work=$(mktemp -d /tmp/huelet-mixed.XXXXXX)
pids=()
cleanup() {
    set +e
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
    stop_swaysession
    [ -z "${HUELET_SHOTS:-}" ] || cp "$work"/out/*.png "$HUELET_SHOTS"/
    rm -rf "$work"
}
trap cleanup EXIT

. "$top/tests/platform/sway_pattern.sh"
start_pattern_session
start_portal
second_output 1280x1024 2
sway_run swaymsg -q 'for_window [app_id="huelet-test-window"] floating enable'
second_at() { sway_run grim -o HEADLESS-2 - 2>/dev/null | convert - -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n1; }
n=0
until [ "$(screen_at 300 700)" = "$(expected_at 300 700)" ] && [ "$(second_at 601 401)" = "$(expected_at 601 401)" ]; do
    n=$((n + 1)); [ $n -lt 100 ] || skip "swaybg never drew the wallpapers"; sleep 0.1
done

start_pointer_device
pids+=($holder)
# The virtual pointer over the 1920 x 1024 layout, in layout pixels.
move() { pointer "move $1 $2 1920 1024"; }
click() { pointer press; pointer release; }
wl() { sway_run env QT_QPA_PLATFORM=wayland "$@"; }
portal() { in_session QT_QPA_PLATFORM=wayland HUELET_SCREEN=portal "$@"; }
# A colour's coordinates "x y" as the wallpaper names them.
named() { local c=${1#\#}; local r=$((16#${c:0:2})) g=$((16#${c:2:2})) b=$((16#${c:4:2}))
          echo "$((r + 256 * (b % 16))) $((g + 256 * (b / 16)))"; }
count_of() { convert "$1" -depth 8 txt:- | grep -c " $2 "; }
# The pattern window's frame "x y w h" in layout pixels, its title bar included.
app_rect() { sway_run swaymsg -t get_tree | tr -d ' \n' | grep '"app_id":"huelet-test-window"' | sed 's/"app_id":"huelet-test-window".*//' |
                 grep -o '"rect":{"x":[0-9]*,"y":[0-9]*,"width":[0-9]*,"height":[0-9]*},"deco_rect":{[^}]*"height":[0-9]*' |
                 tail -n1 | sed 's/.*"x":\([0-9]*\),"y":\([0-9]*\),"width":\([0-9]*\),"height":\([0-9]*\)},.*"height":\([0-9]*\)/\1 \2 \3 \4 \5/' |
                 { read -r x y w h t && echo "$x $((y - t)) $w $((h + t))"; }; }

# The terminal pick on the overlay: beside the point, clear of the
# magnifier's 25 x 25 source, the card holds that source 3 times enlarged
# (each pixel a 3 x 3 block, none covering the point itself), then the click
# prints the colour.
move 100 100
wl "$huelet" pick --style hex >"$work/pick.out" 2>"$work/pick.err" &
pid=$!
sleep 2
for step in 30 20 10 0; do move $((601 + step)) $((401 + step)); sleep 0.1; done
sleep 0.5
sway_run grim -o HEADLESS-1 "$work/out/pick-card.png"
click
wait $pid || fail "pick on the overlay: status $? $(cat "$work/pick.err")"
[ "$(cat "$work/pick.out")" = "$(expected_at 601 401)" ] ||
    fail "pick on the overlay: '$(cat "$work/pick.out")', the screen has $(expected_at 601 401)"
convert "$work/out/pick-card.png" -crop 300x300+614+414 +repage "$work/out/pick-card-beside.png"
shown=$(count_of "$work/out/pick-card-beside.png" "$(expected_at 595 395)")
[ "$shown" = 9 ] || fail "the terminal pick's magnifier beside 601,401 shows the pixel 595,395 $shown times, not as one 3x3 block"
[ "$(device_at 601 401 "$work/out/pick-card.png")" = "$(expected_at 601 401)" ] ||
    fail "the terminal pick's card covers the point it reads"

# capture window from a terminal: the window under the pointer carries the
# inverted 5-pixel frame, gone before the copy.
sway_prefix
"${SWAY_PREFIX[@]}" QT_QPA_PLATFORM=wayland "$test_window" >"$work/pattern.out" 2>&1 &
pids+=($!)
n=0
until grep -q ready "$work/pattern.out"; do n=$((n + 1)); [ $n -lt 100 ] || break; sleep 0.1; done
sway_run swaymsg -q '[app_id="huelet-test-window"] move absolute position 200 150'
sleep 0.5
set -- $(app_rect)
if [ $# != 4 ]; then
    fail "the pattern window never showed: $(cat "$work/pattern.out")"
else
    wx=$1 wy=$2 ww=$3 wh=$4
    wl "$huelet" capture window -o "$work/out/window.png" 2>"$work/window.err" &
    pid=$!
    sleep 2
    for step in 20 10 0; do move $((wx + 100 + step)) $((wy + 100 + step)); sleep 0.1; done
    sleep 0.5
    sway_run grim -g "$wx,$wy ${ww}x$wh" "$work/out/window-outlined.png"
    click
    wait $pid || fail "capture window: status $? $(cat "$work/window.err")"
    move 900 900  # the pointer shows again once the overlay is gone
    sleep 0.3
    sway_run grim -g "$wx,$wy ${ww}x$wh" "$work/out/window-grim.png"
    differ=$(compare -metric AE "$work/out/window-grim.png" "$work/out/window.png" null: 2>&1)
    [ "$differ" = 0 ] || fail "capture window from a terminal differs from grim's copy of the window in $differ pixels"
    for strip in "5x$wh+0+0" "${ww}x5+0+$((wh - 5))"; do
        convert "$work/out/window-outlined.png" -crop "$strip" +repage "$work/out/strip-outlined.png"
        convert "$work/out/window-grim.png" -crop "$strip" +repage -negate "$work/out/strip-inverted.png"
        differ=$(compare -metric AE "$work/out/strip-outlined.png" "$work/out/strip-inverted.png" null: 2>&1)
        [ "$differ" = 0 ] || fail "capture window from a terminal: the frame's strip $strip is not the window inverted ($differ pixels)"
    done
fi
sway_run swaymsg -q '[app_id="huelet-test-window"] move absolute position 1400 100'

# The region area on the wlroots route: HEADLESS-2 shows its own pixels
# (round the pattern window, now there: device 2x, 2y names itself, give or
# take the one layout pixel sway stretches), and a region dragged there
# captures its device pixels.
move 900 900
sway_run grim -o HEADLESS-2 "$work/out/second.png"
wl "$huelet" capture region -o "$work/out/region.png" 2>"$work/region.err" &
pid=$!
n=0
until [ "$(screen_at 100 362)" = "#FF0000" ]; do
    n=$((n + 1)); [ $n -lt 100 ] || { fail "the region area never showed: $(cat "$work/region.err")"; break; }; sleep 0.1
done
sleep 0.3
sway_run grim -o HEADLESS-2 "$work/out/region-area-second.png"
for point in "101 903" "1101 951" "61 101" "1201 61"; do
    set -- $point
    set -- $1 $2 $(named "$(device_at "$1" "$2" "$work/out/region-area-second.png")")
    [ $(( ($3 - $1) * ($3 - $1) + ($4 - $2) * ($4 - $2) )) -le 2 ] ||
        fail "the region area shows device $3,$4 of HEADLESS-2 at its device $1,$2"
done
# The handles start round the middle of HEADLESS-1 (490,362 and 790,662);
# each is dragged onto HEADLESS-2: layout 1380,100 is device 200,200 there,
# layout 1580,250 device 600,500.
move 490 362; sleep 0.3; pointer press
for step in 1 2 3; do move $((490 + (1380 - 490) * step / 3)) $((362 + (100 - 362) * step / 3)); sleep 0.1; done
pointer release; sleep 0.3
move 790 662; sleep 0.3; pointer press
for step in 1 2 3; do move $((790 + (1580 - 790) * step / 3)) $((662 + (250 - 662) * step / 3)); sleep 0.1; done
pointer release; sleep 0.3
move 1480 170; sleep 0.3; click; click
n=0
while kill -0 $pid 2>/dev/null && [ $n -lt 50 ]; do n=$((n + 1)); sleep 0.1; done
kill $pid 2>/dev/null
if wait $pid; then
    convert "$work/out/second.png" -crop 400x300+200+200 +repage "$work/out/region-grim.png"
    size=$(identify -format '%wx%h' "$work/out/region.png")
    differ=$(compare -metric AE "$work/out/region-grim.png" "$work/out/region.png" null: 2>&1)
    [ "$size" = 400x300 ] && [ "$differ" = 0 ] ||
        fail "a region dragged on HEADLESS-2 is $size, $differ pixels off device 200,200 400x300 there"
else
    fail "capture region on HEADLESS-2: status $? $(cat "$work/region.err")"
fi

# The portal route: the first request also waits for the portal to come up.
n=0
until portal "$huelet" capture full --monitor all -o "$work/out/all.png" 2>"$work/capture.err"; do
    n=$((n + 1)); [ $n -lt 10 ] || break; sleep 0.5
done
[ -s "$work/out/all.png" ] || skip "the desktop portal takes no screenshots here: $(cat "$work/capture.err")"
size=$(identify -format '%wx%h' "$work/out/all.png")
[ "$size" = 2560x1024 ] || fail "capture full --monitor all through the portal is $size, the outputs have 2560x1024 device pixels"
sway_run grim -o HEADLESS-1 "$work/out/first.png"
convert "$work/out/all.png" -crop 1280x1024+0+0 +repage "$work/out/all-first.png"
convert "$work/out/all.png" -crop 1280x1024+1280+0 +repage "$work/out/all-second.png"
# The pattern window stands on HEADLESS-2: grim's copy of that output now.
sway_run grim -o HEADLESS-2 "$work/out/second.png"
differ=$(compare -metric AE "$work/out/second.png" "$work/out/all-second.png" null: 2>&1)
[ "$differ" = 0 ] || fail "capture full --monitor all through the portal: HEADLESS-2 differs from grim's in $differ pixels"
# grim smooths HEADLESS-1 as it draws it at scale 2: its pixels come back
# averaged, within 2% but along the wallpaper's sharp edges (2 pixels wide, 1 in 64).
differ=$(compare -metric AE -fuzz 2% "$work/out/first.png" "$work/out/all-first.png" null: 2>&1)
[ "${differ%%.*}" -lt 20000 ] 2>/dev/null ||
    fail "capture full --monitor all through the portal: HEADLESS-1 differs from grim's by more than 2% in $differ pixels"
left=$(find "$SWAY_DIR/home" -name '*.png' | head -n3)
[ -z "$left" ] || fail "the portal's screenshots were left behind: $left"

# Picks on the frozen picture, on either output.
frozen_shown() { sway_run swaymsg -t get_tree | grep -q '"name": *"Huelet Pick"'; }
pick_at() {
    local n=0
    move 1900 1000
    portal "$huelet" pick --style hex >"$work/pick.out" 2>"$work/pick.err" &
    local pid=$!
    until frozen_shown || ! kill -0 $pid 2>/dev/null; do n=$((n + 1)); [ $n -lt 100 ] || break; sleep 0.1; done
    sleep 0.5
    for step in 10 0; do move $(($1 + step)) $(($2 + step)); sleep 0.2; done
    click
    n=0
    while kill -0 $pid 2>/dev/null && [ $n -lt 50 ]; do n=$((n + 1)); sleep 0.1; done
    kill $pid 2>/dev/null
    wait $pid || { fail "pick at layout $1,$2 through the portal: status $? $(cat "$work/pick.err")"; return; }
    cat "$work/pick.out"
}
# Within 2 of each channel on HEADLESS-1 (grim smoothed it).
near() { local a=${1#\#} b=${2#\#} k d
         [ ${#a} = 6 ] || return 1
         for k in 0 2 4; do d=$((16#${a:$k:2} - 16#${b:$k:2})); [ $d -le 2 ] && [ $d -ge -2 ] || return 1; done; }
got=$(pick_at 300 700)
near "$got" "$(expected_at 300 700)" || fail "pick at 300,700 (HEADLESS-1) through the portal: '$got', the screen has $(expected_at 300 700)"
got=$(pick_at 1381 451)
want=$(device_at 202 902 "$work/out/second.png")
[ "$got" = "$want" ] || fail "pick at layout 1381,451 (device 202,902 of HEADLESS-2) through the portal: '$got', the screen has $want"

# capture window through the portal, the window on HEADLESS-2: every device
# pixel of it, as grim copies its layout rectangle.
portal "$huelet" capture window -o "$work/out/window-second.png" 2>"$work/window.err" &
pid=$!
n=0
until frozen_shown || ! kill -0 $pid 2>/dev/null; do n=$((n + 1)); [ $n -lt 100 ] || break; sleep 0.1; done
sleep 0.5
move 1500 200; sleep 0.2; move 1501 201; sleep 0.2; click
n=0
while kill -0 $pid 2>/dev/null && [ $n -lt 50 ]; do n=$((n + 1)); sleep 0.1; done
kill $pid 2>/dev/null
if wait $pid; then
    set -- $(app_rect)
    crop="$((2 * $3))x$((2 * $4))+$((2 * ($1 - 1280)))+$((2 * $2))"
    # Inside the title bar and the border, whose colours follow the focus.
    body="$((2 * $3 - 8))x$((2 * $4 - 64))+4+60"
    convert "$work/out/second.png" -crop "$crop" +repage -crop "$body" +repage "$work/out/window-second-grim.png"
    size=$(identify -format '%wx%h' "$work/out/window-second.png")
    convert "$work/out/window-second.png" -crop "$body" +repage "$work/out/window-second-body.png"
    differ=$(compare -metric AE "$work/out/window-second-grim.png" "$work/out/window-second-body.png" null: 2>&1)
    [ "$size" = "${crop%%+*}" ] && [ "$differ" = 0 ] ||
        fail "capture window on HEADLESS-2 through the portal is $size, $differ pixels off its device pixels $crop"
else
    fail "capture window through the portal: status $? $(cat "$work/window.err")"
fi

[ $status = 0 ] && echo ok
exit $status
