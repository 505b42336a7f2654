#!/usr/bin/env bash
# Captured-image windows as a user meets them: each region capture from the
# capture panel opens a window on top of the program's others and active,
# cascading by its frame; the window manager's close and Exit both close it,
# and after the last one the numbers and the cascade start over. Save As and
# Jpeg Option open above the always-on-top main window.
# Runs on the test display; $1 is the huelet binary.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/program_session.sh" image-windows
isolate_program "$1"
shots=${HUELET_SHOT_DIR:-}

image() { visible "^Snag images $1  \$"; }
image_count() { visible_count '^Snag images [0-9]+  $'; }
# frame ID: the top-left corner of the window manager's frame, "x,y".
frame() {
    local l t x y
    read -r l _ t _ <<<"$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ,)"
    read -r x y <<<"$(xwininfo -id "$1" 2>/dev/null | sed -n 's/.*Absolute upper-left [XY]: *//p' | tr '\n' ' ')"
    [ -n "$l" ] && [ -n "$y" ] && echo "$((x - l)),$((y - t))"
}
# The managed windows bottom to top, as decimal ids.
stacking() {
    local id
    for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# //p' | tr -d ,); do printf '%d\n' "$id"; done
}
# above A B: window A is stacked above window B.
above() {
    local order
    order=$(stacking)
    [ "$(grep -nx "$1" <<<"$order" | cut -d: -f1)" -gt "$(grep -nx "$2" <<<"$order" | cut -d: -f1)" ] 2>/dev/null
}
topmost() { [ "$(stacking | tail -n1)" = "$1" ]; }
active() { [ "$(printf '%d' "$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# //p')")" = "$1" ]; }
shot() { [ -n "$shots" ] && import -window root "$shots/$1"; }
save_as() { visible '^Save As$'; }
jpeg_option() { visible '^Jpeg Option$'; }

"$work/bin/huelet" >>"$work/log" 2>&1 &
pid=$!
wait_for '[ -n "$(visible)" ]' || fail "no main window"
main=$(visible)
wait_for 'placed "$main"' || fail "main window not placed"
# The Capture tool button, then the panel's region button; a double click in
# the frozen screen takes the region between the handles.
xdotool mousemove --window "$main" 86 50 click 1
sleep 0.5
region_capture() {
    xdotool mousemove --window "$main" 96 112 click 1
    wait_for '[ -z "$(visible)" ]' || return 1
    sleep 0.5
    xdotool mousemove 640 512 click --repeat 2 --delay 80 1
    wait_for '[ -n "$(image "$1")" ]'
}

for n in 1 2 3 4; do
    region_capture "$n" || { fail "capture $n opened no 'Snag images $n' window"; break; }
    win=$(image "$n")
    wait_for 'topmost "$win" && active "$win"' ||
        fail "window $n is not on top and active: stacking $(stacking | tr '\n' ' '), active $(xprop -root _NET_ACTIVE_WINDOW)"
    above "$win" "$main" || fail "window $n is below the main window"
    wait_for '[ "$(frame "$win")" = "$((16 * n)),$((16 * n))" ]' ||
        fail "window $n framed at $(frame "$win"), not at $((16 * n)),$((16 * n))"
done
shot image-windows.png

# The window manager's close (the title bar's button, Alt+F4) and Exit.
wmctrl -c "Snag images 2  "
wait_for '[ -z "$(image 2)" ]' || fail "the window manager's close left 'Snag images 2' open"
win=$(image 3)
xdotool windowactivate --sync "$win"
xdotool mousemove --window "$win" 188 12 click 1
wait_for '[ -z "$(image 3)" ]' || fail "Exit left 'Snag images 3' open"
kill -0 "$pid" 2>/dev/null || fail "closing image windows ended the program"
[ "$(image_count)" = 2 ] || fail "$(image_count) image windows open instead of 2"

# Save As and Jpeg Option belong to the image window: above the main window.
win=$(image 4)
xdotool windowactivate --sync "$win"
xdotool mousemove --window "$win" 112 12 click 1
if wait_for '[ -n "$(save_as)" ]'; then
    dialog=$(save_as)
    above "$dialog" "$main" || fail "Save As opened below the main window"
    shot save-as-over-main.png
    xdotool type --delay 20 "$work/picture.jpg"
    xdotool key Return
    if wait_for '[ -n "$(jpeg_option)" ]'; then
        options=$(jpeg_option)
        above "$options" "$main" || fail "Jpeg Option opened below the main window"
        # Asked of the window manager: no minimise or maximise (openbox keeps
        # its buttons whatever is asked; other managers take them away).
        read -r flags functions decorations _ <<<"$(xprop -id "$options" _MOTIF_WM_HINTS | sed -n 's/.*= //p' | tr -d ,)"
        [ $((flags & 3)) = 3 ] && [ $((functions & 0x19)) = 0 ] && [ $((decorations & 0x61)) = 0 ] ||
            fail "Jpeg Option asks for minimise or maximise: _MOTIF_WM_HINTS $flags $functions $decorations"
        shot jpeg-option.png
        wmctrl -c "Jpeg Option"
        wait_for '[ -z "$(jpeg_option)" ]' || fail "Jpeg Option did not close"
        [ ! -e "$work/picture.jpg" ] || fail "a cancelled Jpeg Option still wrote the file"
    else
        fail "no Jpeg Option for a .jpg name"
    fi
else
    fail "Save did not open Save As"
fi

# After the last window the title number and the cascade start over.
wmctrl -c "Snag images 1  "
wmctrl -c "Snag images 4  "
wait_for '[ "$(image_count)" = 0 ]' || fail "$(image_count) image windows left after closing all"
region_capture 1 || fail "after closing all, the next capture is not 'Snag images 1'"
win=$(image 1)
[ -n "$win" ] && { wait_for '[ "$(frame "$win")" = "32,32" ]' || fail "the first window after all closed is framed at $(frame "$win"), not 32,32"; }
exit $status
