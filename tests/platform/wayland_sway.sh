#!/usr/bin/env bash
# The wlroots route on a real compositor: a private headless sway whose
# wallpaper names every pixel's coordinates (red x % 256, green y % 256,
# blue x / 256 + 16 * (y / 256)), grim as the independent reader, pointer
# moves and clicks through swaymsg. `capture full` equals grim's picture;
# `huelet pick` prints the colour under the click at several points, and
# the window's Pick sets its colour well to it. `capture window` copies the
# window sway tells under the click, as grim sees it, and says that a
# desktop without sway's IPC tells no window places. `capture region` shows
# the frozen desktop with its handles; a double-click takes the region
# unscaled, also after a handle was dragged.
# Skipped (exit 77) when sway, grim, swaybg or Qt's Wayland platform is
# missing or sway cannot start here.
# $1 huelet, $2 the wayland_pointer_device helper, $3 the source folder,
# $4 the wayland_test_window helper.
set -u
huelet=$1
pointer_device=$2
top=$3
test_window=$4
. "$top/tests/platform/sway_test.sh"

work=$(mktemp -d /tmp/huelet-sway.XXXXXX)
holder=
pattern=
cleanup() {
    set +e
    [ -z "$holder" ] || { kill "$holder"; wait "$holder"; }
    [ -z "$pattern" ] || { kill "$pattern"; wait "$pattern"; } 2>/dev/null
    stop_swaysession
    # HUELET_SHOTS names a folder that keeps the pictures (grim's and ours).
    [ -z "${HUELET_SHOTS:-}" ] || cp "$work"/out/*.png "$HUELET_SHOTS"/
    rm -rf "$work"
}
trap cleanup EXIT

. "$top/tests/platform/sway_pattern.sh"
start_pattern_session
run() { sway_run env QT_QPA_PLATFORM=wayland "$@"; }

wait_for_wallpaper

# capture full: the same picture as grim's.
sway_run grim "$work/out/grim.png"
run "$huelet" capture full -o "$work/out/full.png" 2>"$work/capture.err" || fail "capture full: $(cat "$work/capture.err")"
differ=$(compare -metric AE "$work/out/grim.png" "$work/out/full.png" null: 2>&1)
[ "$differ" = "0" ] || fail "capture full differs from grim's picture in $differ pixels"

# The seat gets a pointer device, so that clients receive pointer events.
start_pointer_device

# The overlay shows a moment after start; clicks before it land on what is
# below (the wallpaper, the pattern window), so the click is repeated until
# the program $1 ends. Its status.
click_until_done() {
    local pid=$1 x=$2 y=$3 n=0
    while kill -0 $pid 2>/dev/null && [ $n -lt 50 ]; do
        sleep 0.2
        sway_run swaymsg -q seat - cursor set "$x" "$y"
        sway_run swaymsg -q seat - cursor press button1
        sway_run swaymsg -q seat - cursor release button1
        n=$((n + 1))
    done
    kill $pid 2>/dev/null
    wait $pid
}
pick_at() {
    local x=$1 y=$2 style=$3
    run "$huelet" pick --style "$style" >"$work/pick.out" 2>"$work/pick.err" &
    click_until_done $! "$x" "$y" || { fail "pick at $x,$y: status $? $(cat "$work/pick.err")"; return; }
    cat "$work/pick.out"
}
for point in "300 700" "0 0" "1279 1023" "640 512" "257 3"; do
    set -- $point
    got=$(pick_at "$1" "$2" hex)
    [ "$got" = "$(expected_at "$1" "$2")" ] || fail "pick at $1,$2: '$got', the screen has $(expected_at "$1" "$2")"
done

# A floating pattern window of known content, for the window captures.
# Its frame: sway's "rect" and the title bar ("deco_rect") above it.
app_rect() { sway_run swaymsg -t get_tree | tr -d ' \n' | grep "\"app_id\":\"$1\"" | sed "s/\"app_id\":\"$1\".*//" |
                 grep -o '"rect":{"x":[0-9]*,"y":[0-9]*,"width":[0-9]*,"height":[0-9]*},"deco_rect":{[^}]*"height":[0-9]*' |
                 tail -n1 | sed 's/.*"x":\([0-9]*\),"y":\([0-9]*\),"width":\([0-9]*\),"height":\([0-9]*\)},.*"height":\([0-9]*\)/\1 \2 \3 \4 \5/' |
                 { read -r x y w h t && echo "$x $((y - t)) $w $((h + t))"; }; }
sway_run swaymsg -q 'for_window [app_id="huelet-test-window"] floating enable'
sway_prefix
"${SWAY_PREFIX[@]}" QT_QPA_PLATFORM=wayland "$test_window" >"$work/pattern.out" 2>&1 &
pattern=$!
n=0
until grep -q ready "$work/pattern.out" && prect=$(app_rect huelet-test-window) && [ -n "$prect" ]; do
    n=$((n + 1)); [ $n -lt 100 ] || break; sleep 0.1
done
sleep 0.5  # drawn and placed
prect=$(app_rect huelet-test-window)

# The window's Pick: its button starts the overlay, the click sets the
# colour well. Places inside the window, from its top-left corner as sway
# tells it: the Pick button and the colour well.
gui=
start_window_on_sway
if [ -z "$rect" ]; then
    fail "the window never showed: $(cat "$work/gui.log")"
else
    settled_window_rect
    wx=${rect%,*} wy=${rect#*,}
    well_shows() {  # X Y: the well shows that point's colour within 3 s
        local n=0
        until [ "$(screen_at $((wx + 50)) $((wy + 132)))" = "$(expected_at "$1" "$2")" ]; do
            n=$((n + 1)); [ $n -lt 30 ] || return 1; sleep 0.1
        done
    }
    click_at() { sway_run swaymsg -q seat - cursor set "$1" "$2"; sway_run swaymsg -q seat - cursor press button1
                 sway_run swaymsg -q seat - cursor release button1; }
    for point in "300 700" "1000 100"; do
        set -- $point
        # A loaded machine may take a while to bring the overlay up: a click
        # before it lands on the wallpaper and the pick still waits, so the
        # click is given again; a lost press on Pick starts it all again, from
        # where the window is then.
        for attempt in 1 2 3; do
            # Where the window is now: sway may have placed it anew.
            rect=$(window_rect) && [ -n "$rect" ] && wx=${rect%,*} wy=${rect#*,}
            click_at $((wx + 159)) $((wy + 259))
            sleep 0.5
            for step in 40 20 0; do
                sway_run swaymsg -q seat - cursor set $(($1 + step)) $(($2 + step))
                sleep 0.2
            done
            click_at "$1" "$2"
            well_shows "$1" "$2" && break
            click_at "$1" "$2"
            well_shows "$1" "$2" && break
        done
        well_shows "$1" "$2" ||
            fail "window Pick at $1,$2: the well shows $(screen_at $((wx + 50)) $((wy + 132))), the screen has $(expected_at "$1" "$2")"
    done
    # The window-capture picture: Capture (toolbar), then the picture starts
    # the overlay; the pattern window, framed on it while the pointer is
    # over it, opens as a captured image once clicked (its left part lies
    # beside the program's window).
    set -- $prect
    sway_run swaymsg -q seat - cursor set $((wx + 87)) $((wy + 49))
    sway_run swaymsg -q seat - cursor press button1
    sway_run swaymsg -q seat - cursor release button1
    sleep 0.5
    sway_run swaymsg -q seat - cursor set $((wx + 40)) $((wy + 118))
    sway_run swaymsg -q seat - cursor press button1
    sway_run swaymsg -q seat - cursor release button1
    sleep 0.5
    sway_run swaymsg -q seat - cursor set $(($1 + 15)) $(($2 + 60))
    sway_run swaymsg -q seat - cursor set $(($1 + 20)) $(($2 + 100))
    sleep 0.5
    sway_run grim "$work/out/window-outline.png"
    sway_run swaymsg -q seat - cursor press button1
    sway_run swaymsg -q seat - cursor release button1
    n=0
    until sway_run swaymsg -t get_tree | grep -q '"name": *"Snag images 1 *"'; do
        n=$((n + 1)); [ $n -lt 50 ] || break; sleep 0.1
    done
    [ $n -lt 50 ] || fail "the window-capture picture opened no captured image: $(cat "$work/gui.log")"
    sleep 0.5
    sway_run grim "$work/out/window-button.png"
fi
[ -z "$gui" ] || { kill "$gui"; wait "$gui" 2>/dev/null; }

# capture window: sway's tree names the pattern window's frame; the
# capture of a click on it equals grim's copy of that rectangle (the
# pointer moved off it first, grim draws it).
set -- $prect
if [ $# != 4 ] || [ "$3" -lt 400 ] || [ "$4" -lt 300 ]; then
    fail "the pattern window never showed (400x300 and its frame): '$prect' $(cat "$work/pattern.out")"
else
    run "$huelet" capture window -o "$work/out/window.png" 2>"$work/window.err" &
    click_until_done $! $(($1 + 200)) $(($2 + 150)) || fail "capture window: status $? $(cat "$work/window.err")"
    sway_run swaymsg -q seat - cursor set 0 0
    sleep 0.2
    sway_run grim -g "$1,$2 $3x$4" "$work/out/window-grim.png"
    differ=$(compare -metric AE "$work/out/window-grim.png" "$work/out/window.png" null: 2>&1)
    [ "$differ" = "0" ] || fail "capture window differs from grim's copy of $prect: $differ"
fi
kill $pattern; wait $pattern 2>/dev/null; pattern=
# Without sway's socket no window places are known: said, status 1.
run env -u SWAYSOCK "$huelet" capture window -o "$work/out/none.png" 2>"$work/none.err"
got=$?
[ $got = 1 ] && grep -q "does not tell programs where its windows are" "$work/none.err" ||
    fail "capture window without window places: status $got, '$(cat "$work/none.err")'"

# capture region: the frozen desktop fills the screen with its guide lines
# (red through the top-left handle, at first (490, 362)); a double-click
# inside (or the menu's Region Capture) takes the region, pixel for pixel
# what grim saw at the start.
# $1 the picture's name, $2 the handle drag "x0 y0 x1 y1" (or empty),
# $3 the region grim's picture is cropped to, $4 "menu" to take it through
# the right button's menu.
region_take() {
    local crop=$3 finish=${4:-}
    sway_run swaymsg -q seat - cursor set 5 5
    run "$huelet" capture region -o "$work/out/$1.png" 2>"$work/region.err" &
    local pid=$! n=0
    until [ "$(screen_at 100 362)" = "#FF0000" ]; do
        n=$((n + 1))
        [ $n -lt 100 ] || { fail "the region area never showed: $(cat "$work/region.err")"; kill $pid; wait $pid; return; }
        sleep 0.1
    done
    # The top-left handle's red line crosses every output the area covers.
    # On further outputs it shows only after sway has spread the window over
    # them and the program has painted the larger window: on a loaded
    # machine that can take as long as the first showing.
    for x in $covers; do
        n=0
        until [ "$(screen_at "$x" 362)" = "#FF0000" ]; do
            n=$((n + 1)); [ $n -lt 100 ] || { fail "the region area does not reach $x,362"; break; }; sleep 0.1
        done
    done
    if [ -n "$2" ]; then
        # Through the virtual pointer: sway's cursor commands move nothing a window sees while a button is held.
        set -- "$1" $2 "$3"
        pointer "move $2 $3 $layout"; pointer press
        pointer "move $((($2 + $4) / 2)) $((($3 + $5) / 2)) $layout"; pointer "move $4 $5 $layout"
        sleep 0.3
        sway_run grim "$work/out/$1-area.png"  # the handle magnifies while dragged
        pointer release
    fi
    sway_run swaymsg -q seat - cursor set $inside
    if [ "$finish" = menu ]; then
        # The right button's menu; its first item, "Region Capture", just below the pointer.
        sway_run swaymsg -q seat - cursor press button3
        sway_run swaymsg -q seat - cursor release button3
        sleep 0.5
        sway_run grim "$work/out/$1-menu.png"
        sway_run swaymsg -q seat - cursor set 700 523
        sway_run swaymsg -q seat - cursor press button1
        sway_run swaymsg -q seat - cursor release button1
    else
        double_click
    fi
    n=0
    while kill -0 $pid 2>/dev/null && [ $n -lt 50 ]; do n=$((n + 1)); sleep 0.1; done
    kill $pid 2>/dev/null
    wait $pid || { fail "capture region $1: status $? $(cat "$work/region.err")"; return; }
    convert "$work/out/grim.png" -background black -flatten -crop "$crop" +repage "$work/out/$1-grim.png"
    differ=$(compare -metric AE "$work/out/$1-grim.png" "$work/out/$1.png" null: 2>&1)
    [ "$differ" = "0" ] || fail "capture region $1 differs from the screen's $crop: $differ"
}
layout="1280 1024" inside="640 512" covers=1200  # the virtual pointer's layout, a point inside the region
region_take region "" 300x300+490+362
region_take region-dragged "490 362 400 300" 390x362+400+300
region_take region-menu "" 300x300+490+362 menu

# A second output, right of the first: the desktop spans both (grim leaves
# the gap below the smaller one transparent, the program black), a monitor
# is captured by its name, and the region area covers both outputs.
second_output 640x480 1 '#336699' solid_color
n=0
until [ "$(screen_at 1500 100)" = "#336699" ]; do
    n=$((n + 1)); [ $n -lt 50 ] || break; sleep 0.1
done
if [ $n -ge 50 ]; then
    fail "the second output never showed"
else
    sway_run swaymsg -q seat - cursor set 5 5
    sway_run grim "$work/out/grim2.png"
    convert "$work/out/grim2.png" -background black -flatten "$work/out/grim.png"
    for monitor in all HEADLESS-2; do
        run "$huelet" capture full --monitor $monitor -o "$work/out/full-$monitor.png" 2>"$work/capture.err" ||
            fail "capture full --monitor $monitor: $(cat "$work/capture.err")"
    done
    differ=$(compare -metric AE "$work/out/grim.png" "$work/out/full-all.png" null: 2>&1)
    [ "$differ" = "0" ] || fail "capture full --monitor all differs from grim's picture of both outputs: $differ"
    sway_run grim -o HEADLESS-2 "$work/out/grim-2.png"
    differ=$(compare -metric AE "$work/out/grim-2.png" "$work/out/full-HEADLESS-2.png" null: 2>&1)
    [ "$differ" = "0" ] || fail "capture full --monitor HEADLESS-2 differs from grim's: $differ"
    layout="1920 1024" inside="640 330" covers="1200 1600"
    region_take region-outputs "790 662 1500 300" 1010x62+490+300
fi

[ $status = 0 ] && echo ok
exit $status
