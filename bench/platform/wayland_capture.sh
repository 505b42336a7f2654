#!/usr/bin/env bash
# Huelet on a wlroots compositor against the tools a user would reach for, on
# a private headless sway (1280x1024) whose wallpaper is a real desktop
# picture (bench/capture/make_pictures.sh):
#   capture full -o PNG  vs grim writing the same PNG    (wall time, aim <= 1.0)
#   resident memory while `huelet pick` waits for the click, on Wayland
#   against the same on X11 (Xvfb with openbox)          (aim <= 1.2)
# Alternating runs; medians with (lowest-highest).
#   wayland_capture.sh BUILD_DIR [RUNS]
# BUILD_DIR is a Release build (huelet); as root the compositor and the
# program run as the test user, so the build must be readable by others.
set -u
build=$(cd "$1" && pwd)
runs=${2:-11}
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
huelet=$build/huelet
. "$top/scripts/lib/swaysession.sh"
. "$top/scripts/lib/xsession.sh"
work=$(mktemp -d /tmp/huelet-wlbench.XXXXXX)
chmod 0755 "$work"
cleanup() { set +e; stop_swaysession; stop_xsession; rm -rf "$work"; }
trap cleanup EXIT

pictures=${PICTURES:-$work/pictures}
[ -f "$pictures/desktop.ppm" ] || bash "$top/bench/capture/make_pictures.sh" "$pictures" "$huelet" >/dev/null || exit 1
convert "$pictures/desktop.ppm" "$work/wall.png" && chmod 0644 "$work/wall.png"
mkdir -p "$work/sway" && chmod 0755 "$work/sway"
start_swaysession "$work/sway" "$work/wall.png" || exit 1
mkdir -m 0777 "$work/out"
sleep 1  # swaybg draws

stats() { sort -g "$1" | awk '{v[NR]=$1} END{m=(NR%2)?v[(NR+1)/2]:(v[NR/2]+v[NR/2+1])/2; print m, v[1], v[NR]}'; }
wall() { local s=$EPOCHREALTIME; "$@" >/dev/null 2>&1 || return 1; awk -v a="$s" -v b="$EPOCHREALTIME" 'BEGIN{printf "%.5f\n", b - a}'; }

: >"$work/a"; : >"$work/b"
sway_run env QT_QPA_PLATFORM=wayland "$huelet" capture full -o "$work/out/h.png" >/dev/null 2>&1 ||
    { echo "capture full failed" >&2; exit 1; }
for ((i = 0; i < runs; i++)); do
    wall sway_run env QT_QPA_PLATFORM=wayland "$huelet" capture full -o "$work/out/h.png" >>"$work/a"
    wall sway_run grim "$work/out/g.png" >>"$work/b"
done
read -r am al ah < <(stats "$work/a")
read -r bm bl bh < <(stats "$work/b")
awk -v am="$am" -v al="$al" -v ah="$ah" -v bm="$bm" -v bl="$bl" -v bh="$bh" -v hs="$(stat -c %s "$work/out/h.png")" \
    -v gs="$(stat -c %s "$work/out/g.png")" 'BEGIN{
    printf "capture full 1280x1024  huelet %6.1f ms (%.1f-%.1f)  grim %6.1f ms (%.1f-%.1f)  x%.2f (aim <= 1.0)\n",
        am*1000, al*1000, ah*1000, bm*1000, bl*1000, bh*1000, am/bm
    printf "                        PNG bytes huelet %d  grim %d  x%.2f\n", hs, gs, hs/gs }'

# rss_of PID: resident KiB once the pick has settled.
rss_of() { sleep 2; awk '/VmRSS/{print $2}' "/proc/$1/status"; }
sway_prefix
"${SWAY_PREFIX[@]}" QT_QPA_PLATFORM=wayland "$huelet" pick >/dev/null 2>&1 &
pid=$!
wl=$(rss_of $pid)
sway_run swaymsg -q seat - cursor press button3; sway_run swaymsg -q seat - cursor release button3
kill $pid 2>/dev/null; wait $pid 2>/dev/null
start_xsession "$work" >/dev/null
env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$huelet" pick >/dev/null 2>&1 &
pid=$!
x11=$(rss_of $pid)
xdotool key Escape 2>/dev/null
kill $pid 2>/dev/null; wait $pid 2>/dev/null
awk -v w="$wl" -v x="$x11" 'BEGIN{
    printf "pick, resident memory    Wayland %6.1f MiB  X11 %6.1f MiB  x%.2f (aim <= 1.2)\n", w/1024, x/1024, w/x }'
