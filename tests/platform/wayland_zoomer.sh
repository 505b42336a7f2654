#!/usr/bin/env bash
# The zoomer on sway, which tells no program where the pointer is: on a
# private headless sway whose wallpaper names every pixel's coordinates
# (tests/platform/sway_pattern.sh), the zoomer opened from the capture
# panel says on its view how to aim it; a click on the view, moves over the
# desktop and a click aim it; then, with the pointer gone elsewhere, its
# view at 4x is exactly the wallpaper round the aimed point, stretched as
# the zoomer stretches, read back with grim. The right button during a
# second aim keeps the point. With "portal", the same through the desktop
# portal: aimed on its frozen picture, the view then live through the
# portal's screen cast and PipeWire (the program says so), so that a new
# wallpaper shows in the view within a second, without reopening it.
# Debian 12's wlroots backend of the portal casts only from compositors that
# offer GPU buffers for screen copies, which headless sway on the pixman
# renderer does not: there the zoomer must say why and keep to still
# pictures. With "portal-cast" the same with a stand-in for the portal
# ($5, fake_screencast_portal) that casts the screen as grim reads it.
# Skipped (exit 77) when sway, grim, swaybg, the portal (with "portal") or
# Qt's Wayland platform is missing.
# $1 huelet, $2 the wayland_pointer_device helper, $3 the source folder,
# $4 "portal" for the portal route, "portal-cast" for the stand-in; $5 the stand-in.
set -u
huelet=$1
pointer_device=$2
top=$3
route=${4:-wlroots}
. "$top/tests/platform/sway_test.sh"

work=$(mktemp -d /tmp/huelet-zoomer.XXXXXX)
holder=
gui=
pids=()
cleanup() {
    set +e
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
    [ -z "$gui" ] || { kill "$gui"; wait "$gui"; } 2>/dev/null; [ $status = 0 ] || cat "$work/gui.log" >&2
    [ -z "$holder" ] || { kill "$holder"; wait "$holder"; }
    stop_swaysession
    [ -z "${HUELET_SHOTS:-}" ] || cp "$work"/out/*.png "$HUELET_SHOTS"/
    rm -rf "$work"
}
trap cleanup EXIT

. "$top/tests/platform/sway_pattern.sh"
start_pattern_session
screen_env=()
if [ "$route" != wlroots ]; then
    start_portal "${5:-}"
    screen_env=(DBUS_SESSION_BUS_ADDRESS="$bus" XDG_CURRENT_DESKTOP=sway HUELET_SCREEN=portal)
fi
wait_for_wallpaper
start_pointer_device
click_at() { pointer "move $1 $2 1280 1024"; pointer press; pointer release; }

# A window's rectangle "x y w h" from sway's tree, by its title.
titled_rect() { sway_run swaymsg -t get_tree | tr -d '\n' | sed 's/"name": *"'"$1"'".*//' |
                    grep -o '"rect": *{[^}]*}' | tail -n1 | grep -o '[0-9]\+' | tr '\n' ' '; }

sway_prefix
"${SWAY_PREFIX[@]}" "${screen_env[@]}" QT_QPA_PLATFORM=wayland "$huelet" >"$work/gui.log" 2>&1 &
gui=$!
n=0
until rect=$(window_rect) && [ -n "$rect" ]; do
    n=$((n + 1)); [ $n -lt 100 ] || { fail "the window never showed: $(cat "$work/gui.log")"; exit 1; }; sleep 0.1
done
settled_window_rect
wx=${rect%,*} wy=${rect#*,}
# Capture in the toolbar, then the capture panel's Zoomer button.
click_at $((wx + 87)) $((wy + 49))
sleep 0.5
click_at $((wx + 40)) $((wy + 212))
n=0
until zoomer=$(titled_rect Zoomer) && [ -n "$zoomer" ]; do
    n=$((n + 1)); [ $n -lt 50 ] || { sway_run grim "$work/out/zoomer-none.png"; fail "no zoomer opened: $(cat "$work/gui.log")"; exit 1; }
    sleep 0.1
done
sleep 1
zoomer=$(titled_rect Zoomer)
set -- $zoomer
# Its view, 200x150 as it opens, inside Qt's frame (a border round it, the title above).
zw=200 zh=150 border=$((($3 - 200) / 2))
zx=$(($1 + border)) zy=$(($2 + $4 - 150 - border))
echo "zoomer at $zoomer, main window at $rect"
pointer "move 5 1000 1280 1024"
sleep 0.5
sway_run grim "$work/out/zoomer-hint-$route.png"

# Whether the zoomer's view equals the wallpaper round X Y (within 3 s).
view_shows() {
    zoomer_view "$1" "$2" "$work/out/$3-expected.png"
    local n=0 differ
    while :; do
        sway_run grim -g "$zx,$zy ${zw}x$zh" "$work/out/$3.png"
        differ=$(compare -metric AE "$work/out/$3-expected.png" "$work/out/$3.png" null: 2>&1)
        [ "$differ" = 0 ] && return 0
        n=$((n + 1)); [ $n -lt 60 ] || { echo "$differ"; return 1; }; sleep 0.1
    done
}

# Aim: a click on the view, moves over the desktop, a click.
for target in "201 803" "1100 130"; do
    set -- $target
    click_at $((zx + zw / 2)) $((zy + zh / 2))
    sleep 0.5
    [ "$route" = wlroots ] || sleep 1.5  # the screenshot, then the frozen picture on the output
    pointer "move $(($1 + 30)) $(($2 - 20)) 1280 1024"
    sleep 0.3
    pointer "move $1 $2 1280 1024"
    sleep 0.3
    sway_run grim "$work/out/zoomer-aiming-$route-$1.png"
    pointer press; pointer release
    # The pointer elsewhere: headless sway draws it into every screen copy.
    pointer "move 5 1000 1280 1024"
    differ=$(view_shows "$1" "$2" "zoomer-$route-$1") || fail "the zoomer aimed at $1,$2 differs from the wallpaper round it in $differ pixels"
done
sway_run grim "$work/out/zoomer-desktop-$route.png"

if [ "$route" = portal ] && ! grep -q "the zoomer's view is live" "$work/gui.log"; then
    grep -q "no live view" "$work/gui.log" ||
        fail "the zoomer neither went live nor said why not: $(cat "$work/gui.log"; tail -n 20 "$work/portal.log")"
    echo "NOTE: $(grep -o 'no live view.*' "$work/gui.log" | head -n1)"
elif [ "$route" != wlroots ]; then
    grep -q "the zoomer's view is live" "$work/gui.log" ||
        fail "the zoomer's view never went live: $(cat "$work/gui.log" "$work/portal.log")"
    # A new wallpaper under the aimed point (1100, 130): once grim sees it,
    # the view must show it within a second.
    now_ms() { echo $(($(date +%s%N) / 1000000)); }
    sway_run swaymsg -q output HEADLESS-1 bg '#2050A0' solid_color
    n=0
    until [ "$(screen_at 1100 130)" = "#2050A0" ]; do
        n=$((n + 1)); [ $n -lt 100 ] || { fail "the new wallpaper never showed"; break; }; sleep 0.05
    done
    shown=$(now_ms) followed=
    while [ $(($(now_ms) - shown)) -lt 1000 ]; do
        sway_run grim -g "$zx,$zy ${zw}x$zh" "$work/out/zoomer-live.png"
        if [ "$(convert "$work/out/zoomer-live.png" -unique-colors -depth 8 txt:- | grep -c '#2050A0')" = 1 ] &&
           [ "$(convert "$work/out/zoomer-live.png" -format %k info:)" = 1 ]; then
            followed=$(($(now_ms) - shown)); break
        fi
    done
    [ -n "$followed" ] && echo "the live view followed the new wallpaper within $followed ms" ||
        fail "the zoomer's view did not follow the new wallpaper within a second"
    sway_run swaymsg -q output HEADLESS-1 bg "$work/wall.png" fill
    n=0
    until [ "$(screen_at 300 700)" = "$(expected_at 300 700)" ]; do
        n=$((n + 1)); [ $n -lt 100 ] || { fail "the wallpaper never came back"; break; }; sleep 0.1
    done
fi

# The right button while aiming keeps the point from before.
click_at $((zx + zw / 2)) $((zy + zh / 2))
sleep 0.5
[ "$route" = wlroots ] || sleep 1.5
pointer "move 600 900 1280 1024"
sleep 0.3
sway_run swaymsg -q seat - cursor press button3
sway_run swaymsg -q seat - cursor release button3
pointer "move 5 1000 1280 1024"
differ=$(view_shows 1100 130 zoomer-kept-$route) || fail "the zoomer moved off its point after a cancelled aim: $differ pixels"

[ $status = 0 ] && echo ok
exit $status
