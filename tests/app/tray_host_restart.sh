#!/usr/bin/env bash
# The tray host goes away and a new one starts while the program runs: the
# icon comes back in the new tray and shows the hidden-window picture (the
# slate tile, icon 195) even though the main window is visible.
# Runs on a display session of its own, so that the shared session's tray
# host is never touched. $1 is the huelet binary.
set -u
binary=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/program_session.sh" trayhost
isolate_program "$binary"
source "$here/../support/own_display_session.sh"
start_xsession "$work" || { fail "no display session"; exit 1; }
# The trayer of this session is the last process it started.
first_tray=${XSESSION_PIDS[${#XSESSION_PIDS[@]} - 1]}

# The icon's top-left corner on the screen, as the tray host embedded it.
icon_position() {
    xwininfo -root -tree 2>/dev/null | grep '("huelet" "Huelet")  22x22' | head -n1 |
        grep -o '+-\?[0-9]*+-\?[0-9]*$'
}
# Mean red, green and blue (0-255) of the 16 x 16 picture in the icon's middle.
icon_colour() {
    local at x y
    at=$(icon_position) || return 1
    x=${at#+}; x=${x%%+*}; y=${at##*+}
    # Lines like "3,4: (54,62,76)  #363E4C  srgb(54,62,76)".
    import -window root -crop 16x16+$((x + 3))+$((y + 3)) -depth 8 txt:- 2>/dev/null |
        sed -n 's/^[0-9]*,[0-9]*: *( *\([0-9]*\), *\([0-9]*\), *\([0-9]*\).*/\1 \2 \3/p' |
        awk '{ r += $1; g += $2; b += $3; n++ } END { if (n) printf "%d %d %d\n", r / n, g / n, b / n }'
}
# 194 is a blue tile, 195 a dark slate one: blue well above red only in 194.
icon_kind() {
    local r g b
    read -r r g b <<<"$(icon_colour)" || return 1
    [ -n "$b" ] || return 1
    if [ $((b - r)) -gt 60 ]; then echo 194; else echo 195; fi
}
# The icon shows a picture, not the plain grey or black behind it before it
# is drawn (both pictures are tinted: blue, or slate with blue above red).
icon_drawn() {
    local r g b
    read -r r g b <<<"$(icon_colour)" || return 1
    [ -n "$b" ] && { [ "$r" != "$g" ] || [ "$g" != "$b" ]; }
}
start_trayer() {
    trayer --edge bottom --align right --widthtype pixel --width 160 --heighttype pixel --height 24 \
        --SetDockType true --transparent false --tint 0xdddddd >>"$work/trayer.log" 2>&1 &
    tray=$!
}

"$work/bin/huelet" >>"$work/log" 2>&1 &
pid=$!
wait_for '[ -n "$(visible)" ]' || fail "no window"
wait_for '[ -n "$(icon_position)" ]' || fail "no tray icon under the first tray host"
wait_for icon_drawn || fail "the icon in the first tray was never drawn ($(icon_colour))"
[ "$(icon_kind)" = 194 ] || fail "the icon at start is not the shown-window picture ($(icon_colour))"

# The tray host goes; the icon has nowhere to be.
kill "$first_tray"
wait "$first_tray" 2>/dev/null
wait_for '[ -z "$(icon_position)" ]' || fail "the icon outlived its tray host"

# A new tray host: the icon is docked again, with the hidden-window picture.
start_trayer
wait_for '[ -n "$(icon_position)" ]' || fail "no tray icon under the new tray host"
wait_for '[ "$(icon_kind)" = 195 ]' || fail "the icon in the new tray is not icon 195 ($(icon_colour))"
[ -n "$(visible)" ] ||
    fail "the main window did not stay visible"
kill -0 "$pid" 2>/dev/null || fail "the program ended"

# The icon in the new tray still answers: a double click keeps the window shown
# and brings back the shown-window picture.
at=$(icon_position)
if [ -n "$at" ]; then
    x=${at#+}; x=${x%%+*}; y=${at##*+}
    xdotool mousemove $((x + 11)) $((y + 11)) click --repeat 2 --delay 100 1
    wait_for '[ "$(icon_kind)" = 194 ]' || fail "a double click on the new icon did not show icon 194"
fi

[ $status = 0 ] && echo "tray host restart: all checks passed"
exit $status
