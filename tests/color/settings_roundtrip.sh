#!/usr/bin/env bash
# The settings file through a user's runs of the real program: a plain run
# creates no file; a filled and a cleared slot are written as exactly their
# two keys on File > Exit and come back on the next start; codes copied by a
# click enter the colour history in its own section; the colour dialog
# writes nothing on Cancel and all sixteen custom colours on OK.
# Runs on the test display; $1 is the huelet binary.
set -u
binary=$1
source "$(dirname "$0")/../support/program_session.sh" settings
# The settings file lands beside this copy and nowhere else.
isolate_program "$binary"
ini="$work/bin/Huelet.ini"
# The colour-code line and the panel's controls, in the main window's pixels:
# the client area starts below the 18-pixel menu bar, the panel at 2, 65 in it.
bar=18
panel_x=2 panel_y=$((bar + 65))
slot_at() { echo $((panel_x + 104 + 21 * ($1 % 5) + 10)) $((panel_y + ($1 < 5 ? 117 : 138) + 8)); }
edit_at() { echo $((panel_x + 136)) $((panel_y + 20 + 26 * $1)); }
well_at() { echo $((panel_x + 48)) $((panel_y + 48)); }
hex_at() { echo 58 $((bar + 278)); }

start() {
    "$work/bin/huelet" >>"$work/log" 2>&1 &
    pid=$!
    wait_for '[ -n "$(visible "^Huelet$")" ]' || { fail "no window"; return 1; }
    win=$(visible '^Huelet$')
    timeout 10 xdotool windowactivate --sync "$win" 2>/dev/null
    wait_for 'placed "$win"' || fail "the window never took its place"
}
# The program takes input in the order it was sent: what a click does is done
# before the next input is handled; each check below waits for what it reads.
click_at() { xdotool mousemove --window "$win" $2 $3 click "$1"; }
# File > Exit: open File, then the last item (Up from the top wraps to it).
exit_by_menu() {
    click_at 1 15 9
    wait_for menu_open || fail "File did not open its menu"
    xdotool key Up Return
    if ! wait_for '! kill -0 "$pid" 2>/dev/null'; then
        fail "File > Exit did not end the program"
        kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null   # the next start makes another
    else
        wait "$pid"; local code=$?; [ $code = 0 ] || fail "ended with $code"
    fi
    pid=
}
# Types a value into channel $1's edit (0 red, 1 green, 2 blue).
type_channel() {
    click_at 1 $(edit_at "$1")
    xdotool key ctrl+a
    xdotool type --delay 30 "$2"
}
# What a click on the hex label puts on the clipboard. Beforehand xclip
# serves "none" on it, in the foreground of a job of this script (ended when
# the program takes the clipboard, or at exit).
clipboard() { timeout 5 xclip -selection clipboard -o 2>/dev/null; }
holder=
extra_cleanup() { [ -z "$holder" ] || kill "$holder" 2>/dev/null; }
hex_label_copy() {
    extra_cleanup
    printf 'none' | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
    holder=$!
    wait_for '[ "$(clipboard)" = none ]' || fail "xclip never held the clipboard"
    click_at 1 $(hex_at)
    wait_for '[ "$(clipboard)" != none ]'
    clipboard | tr -d ' '
}
# The file's lines, blank lines left out.
contents() { grep -v '^[[:space:]]*$' "$ini" 2>/dev/null | tr -d '\r'; }

# A first run that only starts and ends writes nothing anywhere.
start && exit_by_menu
found=$(find "$work" -iname 'huelet.ini')
[ -z "$found" ] || fail "a plain first run created $found"

# Slot 1 made red by typing (white to start with: green and blue go to 0),
# slot 2 cleared by a right click.
start
click_at 1 $(slot_at 0)
type_channel 1 0
type_channel 2 0
click_at 3 $(slot_at 1)
exit_by_menu
want=$'[USERDEFCOLOR]\nCustom01=255\nCustom02=4278190080'
[ "$(contents)" = "$want" ] || fail "after filling and clearing slots the file holds: $(contents)"
cp "$ini" "$work/ini.slots"

# The slots come back: selecting slot 1 makes its red the current colour.
start
[ "$(hex_label_copy)" = "#FFFFFF" ] || fail "the colour at start is not white"
click_at 1 $(slot_at 0)
got=$(hex_label_copy)
[ "$got" = "#FF0000" ] || fail "slot 1 did not come back red: $got"
# Each code copied by a click entered the colour history, most recent first,
# in a section of its own.
want=$'[USERDEFCOLOR]\nCustom01=255\nCustom02=4278190080\n[ColorHistory]\nColors=FF0000,FFFFFF'
wait_for '[ "$(contents)" = "$want" ]' || fail "the copied codes are not in the history: $(contents)"
cp "$ini" "$work/ini.slots"
# Cancel in the colour dialog writes nothing.
dialog='^Color Picker by Huelet 2.0 Dialogue$'
click_at 1 $(well_at)
if wait_for '[ -n "$(visible "$dialog")" ]'; then
    timeout 10 xdotool windowactivate --sync "$(visible "$dialog")" 2>/dev/null
    xdotool key Escape
    wait_for '[ -z "$(visible "$dialog")" ]' || fail "Esc did not close the colour dialog"
    cmp -s "$ini" "$work/ini.slots" || fail "Cancel in the colour dialog wrote: $(contents)"
else
    fail "a click on the colour well opened no colour dialog"
fi
# OK writes all sixteen custom colours (white, as the main window set them).
click_at 1 $(well_at)
if wait_for '[ -n "$(visible "$dialog")" ]'; then
    timeout 10 xdotool windowactivate --sync "$(visible "$dialog")" 2>/dev/null
    xdotool key Return
    wait_for '[ -z "$(visible "$dialog")" ]' || fail "Enter did not close the colour dialog"
    want=$(printf '[USERDEFCOLOR]\nCustom01=255\nCustom02=4278190080\n[ColorHistory]\nColors=FF0000,FFFFFF\n[COMMONCOLORDLG]\n'
           for n in $(seq 0 15); do printf 'Number%02d=16777215\n' "$n"; done)
    wait_for '[ "$(contents)" = "$want" ]' || fail "OK in the colour dialog left: $(contents)"
else
    fail "a second click on the colour well opened no colour dialog"
fi
cp "$ini" "$work/ini.dialog"
exit_by_menu
# Ending the run rewrites the loaded slot with the value it already had.
cmp -s "$ini" "$work/ini.dialog" || fail "the last exit changed the file: $(contents)"

[ $status = 0 ] && echo "settings: all checks passed"
exit $status
