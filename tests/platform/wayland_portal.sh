#!/usr/bin/env bash
# The portal route on a real desktop portal: xdg-desktop-portal with its
# wlroots backend on a private headless sway, as on any desktop without
# screen copies, chosen here with HUELET_SCREEN=portal. The wallpaper names
# every pixel's coordinates (red x % 256, green y % 256, blue x / 256 +
# 16 * (y / 256)); `capture full` equals grim's picture, and `huelet pick`
# on the frozen picture prints the colour under the click, as does the
# window's Pick; without a tray host Mini to Tray keeps the window, and
# Always on Top is said to be out of reach. desktop-icons says that Wayland keeps icon places to itself,
# and under XWayland the screen is read through the compositor all the same.
# At output scale 2 the portal's picture keeps every device pixel. The region
# area covers the frozen picture full screen.
# Skipped (exit 77) when sway, the portal or Qt's Wayland platform is missing.
# $1 huelet, $2 the wayland_pointer_device helper, $3 the source folder.
set -u
huelet=$1
pointer_device=$2
top=$3
more_tools="dbus-daemon pipewire dbus-update-activation-environment"
. "$top/tests/platform/sway_test.sh"
for part in xdg-desktop-portal xdg-desktop-portal-wlr xdg-desktop-portal-gtk; do
    [ -x /usr/libexec/$part ] || skip "$part is not installed"
done

work=$(mktemp -d /tmp/huelet-portal.XXXXXX)
pids=()
cleanup() {
    set +e
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
    stop_swaysession
    rm -rf "$work"
}
trap cleanup EXIT

. "$top/tests/platform/sway_pattern.sh"
start_pattern_session

start_portal

wait_for_wallpaper
run() { in_session QT_QPA_PLATFORM=wayland HUELET_SCREEN=portal "$@"; }

# capture full through the portal: the same picture as grim's. The first
# request also waits for the portal to come up.
sway_run grim "$work/out/grim.png"
n=0
until run "$huelet" capture full -o "$work/out/full.png" 2>"$work/capture.err"; do
    n=$((n + 1)); [ $n -lt 10 ] || break; sleep 0.5
done
if [ ! -s "$work/out/full.png" ]; then
    grep -q "desktop portal" "$work/capture.err" || fail "capture full: $(cat "$work/capture.err")"
    skip "the desktop portal takes no screenshots here: $(cat "$work/capture.err") $(tail -n 3 "$work/portal.log")"
fi
differ=$(compare -metric AE "$work/out/grim.png" "$work/out/full.png" null: 2>&1)
[ "$differ" = "0" ] || fail "capture full through the portal differs from grim's picture in $differ pixels"

start_pointer_device
pids+=($holder)

# pick: the screenshot is taken at start, with the pointer parked where no
# point below lies (a compositor without cursor planes draws it into the
# picture); once the frozen picture covers the output, the pointer goes to
# the point and clicks.
frozen_shown() { sway_run swaymsg -t get_tree | grep -q '"name": *"Huelet Pick"'; }
pick_at() {
    local x=$1 y=$2 n=0
    sway_run swaymsg -q seat - cursor set ${park:-700 900}
    run "$huelet" pick --style hex >"$work/pick.out" 2>"$work/pick.err" &
    local pid=$!
    until frozen_shown || ! kill -0 $pid 2>/dev/null; do n=$((n + 1)); [ $n -lt 100 ] || break; sleep 0.1; done
    sleep 0.3
    n=0
    while kill -0 $pid 2>/dev/null && [ $n -lt 20 ]; do
        sway_run swaymsg -q seat - cursor set "$x" "$y"
        sway_run swaymsg -q seat - cursor press button1
        sway_run swaymsg -q seat - cursor release button1
        sleep 0.3
        n=$((n + 1))
    done
    kill $pid 2>/dev/null
    wait $pid || { fail "pick at $x,$y: status $? $(cat "$work/pick.err")"; return; }
    cat "$work/pick.out"
}
for point in "300 700" "0 0" "1279 1023" "257 3"; do
    set -- $point
    got=$(pick_at "$1" "$2")
    [ "$got" = "$(expected_at "$1" "$2")" ] || fail "pick at $1,$2 through the portal: '$got', the screen has $(expected_at "$1" "$2")"
done
# The window's Pick on the frozen picture: its button takes a screenshot and
# covers the output with it; the click sets the colour well (read by grim
# once the frozen picture has gone).
sway_prefix
"${SWAY_PREFIX[@]}" DBUS_SESSION_BUS_ADDRESS="$bus" XDG_CURRENT_DESKTOP=sway QT_QPA_PLATFORM=wayland HUELET_SCREEN=portal \
    "$huelet" >"$work/gui.log" 2>&1 &
gui=$!
pids+=($gui)
n=0
until rect=$(window_rect) && [ -n "$rect" ]; do n=$((n + 1)); [ $n -lt 100 ] || break; sleep 0.1; done
if [ -z "$rect" ]; then
    fail "the window never showed: $(cat "$work/gui.log")"
else
    settled_window_rect
    wx=${rect%,*} wy=${rect#*,}
    sway_run swaymsg -q seat - cursor set $((wx + 159)) $((wy + 259))
    sway_run swaymsg -q seat - cursor press button1
    sway_run swaymsg -q seat - cursor release button1
    sleep 2  # the screenshot, then the frozen picture on the output
    for step in 40 20 0; do sway_run swaymsg -q seat - cursor set $((1000 + step)) $((100 + step)); sleep 0.2; done
    sway_run swaymsg -q seat - cursor press button1
    sway_run swaymsg -q seat - cursor release button1
    n=0
    until [ "$(screen_at $((wx + 50)) $((wy + 132)))" = "$(expected_at 1000 100)" ]; do
        n=$((n + 1)); [ $n -lt 30 ] || break; sleep 0.1
    done
    [ $n -lt 30 ] || fail "window Pick through the portal: the well shows $(screen_at $((wx + 50)) $((wy + 132))), the screen has $(expected_at 1000 100)"
    # Mini to Tray (the File menu's first item) where no tray host runs: the
    # window stays, and the terminal hears why.
    sway_run swaymsg -q seat - cursor set $((wx + 15)) $((wy + 9))
    sway_run swaymsg -q seat - cursor press button1
    sway_run swaymsg -q seat - cursor release button1
    sleep 0.5
    sway_run swaymsg -q seat - cursor set $((wx + 50)) $((wy + 28))
    sway_run swaymsg -q seat - cursor press button1
    sway_run swaymsg -q seat - cursor release button1
    n=0
    until grep -q "shows no tray icons" "$work/gui.log"; do n=$((n + 1)); [ $n -lt 30 ] || break; sleep 0.1; done
    grep -q "shows no tray icons" "$work/gui.log" || fail "Mini to Tray without a tray host said nothing: $(cat "$work/gui.log")"
    grep -q "Always on Top cannot be kept" "$work/gui.log" || fail "Always on Top on Wayland went unmentioned: $(cat "$work/gui.log")"
    sleep 0.5
    [ -n "$(window_rect)" ] || fail "Mini to Tray without a tray host took the window away"
    kill "$gui"; wait "$gui" 2>/dev/null
fi

# No Wayland desktop tells where its icons are: desktop-icons says so.
in_session env -u DISPLAY "$huelet" desktop-icons save "$work/out/icons.hul" 2>"$work/icons.err" &&
    fail "desktop-icons save succeeded on Wayland"
grep -q "Wayland desktops tell no program where their icons are" "$work/icons.err" ||
    fail "desktop-icons save on Wayland: $(cat "$work/icons.err")"

# XWayland: Qt on xcb inside the Wayland session reads the screen through
# the compositor (X11 reads of Wayland windows come back black) and says so.
# sway starts Xwayland on a display of its choosing and names it to what it
# runs (the test's own X display may well be :0).
xdisplay=
if command -v Xwayland >/dev/null; then
    sway_run swaymsg -q exec "printenv DISPLAY >$work/out/xdisplay"
    n=0
    until [ -s "$work/out/xdisplay" ]; do n=$((n + 1)); [ $n -lt 30 ] || break; sleep 0.1; done
    xdisplay=$(cat "$work/out/xdisplay" 2>/dev/null)
fi
echo "XWayland display: ${xdisplay:-none}"
if [ -n "$xdisplay" ]; then
    xw() { in_session env DISPLAY="$xdisplay" QT_QPA_PLATFORM=xcb "$@"; }
    sway_run grim "$work/out/grim.png"
    xw "$huelet" capture full -o "$work/out/xwayland.png" 2>"$work/xwayland.err" ||
        fail "capture full on XWayland: $(cat "$work/xwayland.err")"
    grep -q "running on XWayland" "$work/xwayland.err" || fail "XWayland went unmentioned: $(cat "$work/xwayland.err")"
    differ=$(compare -metric AE "$work/out/grim.png" "$work/out/xwayland.png" null: 2>&1)
    [ "$differ" = "0" ] || fail "capture full on XWayland differs from grim's picture in $differ pixels"
else
    echo "note: no XWayland here, its route untried"
fi

# capture region on the frozen picture: the area covers the output full
# screen with its guide lines (red through the top-left handle at first
# (490, 362)); a double-click inside takes the first 300 x 300 region, pixel
# for pixel what grim saw.
sway_run swaymsg -q seat - cursor set 5 5
sway_run grim "$work/out/grim-region.png"
run "$huelet" capture region -o "$work/out/region.png" 2>"$work/region.err" &
pid=$!
n=0
until [ "$(screen_at 100 362)" = "#FF0000" ]; do
    n=$((n + 1)); [ $n -lt 100 ] || { fail "the region area never showed: $(cat "$work/region.err")"; break; }; sleep 0.1
done
sway_run swaymsg -q seat - cursor set 640 512
double_click
n=0
while kill -0 $pid 2>/dev/null && [ $n -lt 50 ]; do n=$((n + 1)); sleep 0.1; done
kill $pid 2>/dev/null
if wait $pid; then
    convert "$work/out/grim-region.png" -crop 300x300+490+362 +repage "$work/out/region-grim.png"
    differ=$(compare -metric AE "$work/out/region-grim.png" "$work/out/region.png" null: 2>&1)
    [ "$differ" = "0" ] || fail "capture region through the portal differs from the screen's 300x300+490+362: $differ"
else
    fail "capture region through the portal: status $? $(cat "$work/region.err")"
fi

# The output at scale 2: the portal's picture holds every device pixel, and
# a pick at a logical point reads the device pixel under it.
sway_run swaymsg -q output HEADLESS-1 scale 2
sleep 0.5
sway_run swaymsg -q seat - cursor set 600 500
sway_run grim "$work/out/grim2.png"
run "$huelet" capture full -o "$work/out/full2.png" 2>"$work/capture.err" || fail "capture full at scale 2: $(cat "$work/capture.err")"
differ=$(compare -metric AE "$work/out/grim2.png" "$work/out/full2.png" null: 2>&1)
[ "$differ" = "0" ] || fail "capture full at scale 2 differs from grim's picture in $differ pixels"
device_at() { convert "$work/out/grim2.png" -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n1; }
park="450 350"
for point in "301 201" "0 0" "639 511"; do
    set -- $point
    got=$(pick_at "$1" "$2")
    want=$(device_at $(($1 * 2)) $(($2 * 2)))
    [ "$got" = "$want" ] || fail "pick at $1,$2 (scale 2) through the portal: '$got', the device pixel has $want"
done
park=
sway_run swaymsg -q output HEADLESS-1 scale 1
sleep 0.5

# A picture of the pick with its magnifier, for whoever wants to look.
if [ -n "${HUELET_SHOT_DIR:-}" ]; then
    run "$huelet" pick >/dev/null 2>&1 &
    pid=$!
    sleep 2
    for step in 20 10 0; do sway_run swaymsg -q seat - cursor set $((640 + step)) $((500 + step)); sleep 0.2; done
    sway_run grim "$work/out/portal-pick.png" && cp "$work/out/portal-pick.png" "$HUELET_SHOT_DIR/"
    sway_run swaymsg -q seat - cursor press button3
    sway_run swaymsg -q seat - cursor release button3
    wait $pid
fi

[ $status = 0 ] && echo ok
exit $status
