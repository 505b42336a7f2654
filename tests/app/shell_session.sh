#!/usr/bin/env bash
# A user's session with the program on the test display: the autostart entry
# follows a moved program, Mini to Tray and back by a double click on the tray
# icon, the window manager's close ends the program, and a plain run leaves
# the settings file alone, and F1 opens the product page (here the README,
# through the desktop's opener). $1 is the huelet binary.
set -u
binary=$1
source "$(dirname "$0")/../support/program_session.sh" session
old="$work/old place"
new="$work/new \"place\" \$HOME"
mkdir -p "$old" "$new" "$work/config/autostart"
copy_program "$binary" "$old"
copy_program "$binary" "$new"
export XDG_CONFIG_HOME="$work/config"
# The desktop's opener, replaced by one that notes what it was asked to open.
mkdir -p "$work/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$*" >>"%s/opened"\n' "$work" >"$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"
entry="$XDG_CONFIG_HOME/autostart/huelet.desktop"

# The entry names the program at its old place; the moved program takes it over.
printf '[Desktop Entry]\nType=Application\nName=Huelet\nExec="%s/huelet"\n' "$old" >"$entry"
printf '; kept as it is\n[Other]\nkey = value\n' >"$new/Huelet.ini"
cp "$new/Huelet.ini" "$work/ini.before"
"$new/huelet" >>"$work/log" 2>&1 &
pid=$!
wait_for '[ -n "$(visible)" ]' || fail "no window"
exec_line=$(grep '^Exec=' "$entry")
want="Exec=\"$work/new \\\\\"place\\\\\" \\\\\$HOME/huelet\""
[ "$exec_line" = "$want" ] || fail "autostart entry not rewritten: $exec_line (want $want)"

# Mini to Tray through the File menu's first item, then a double click on the tray icon.
# active_is ID: the window manager's active window is ID.
active_is() { [ "$(printf '%d' "$(xprop -root _NET_ACTIVE_WINDOW | sed -n 's/.*# //p')" 2>/dev/null)" = "$1" ]; }
mini_to_tray() {
    local win n=0
    win=$(visible)
    [ -n "$win" ] || return 0
    wait_for 'placed "$win"' || return 1
    # The window manager focuses a new window a moment after it shows, and
    # that focus closes a menu opened before it: the click waits for it.
    until active_is "$win" || [ $n -ge 20 ]; do sleep 0.1; n=$((n + 1)); done
    xdotool mousemove --window "$win" 15 9 click 1
    wait_for menu_open || return 1
    xdotool mousemove --window "$win" 50 28 click 1
    wait_for '[ -z "$(visible)" ]'
}
mini_to_tray || fail "Mini to Tray did not hide the window"
icon=$(xwininfo -root -tree | grep '("huelet" "Huelet")  22x22' | head -n1 | grep -o '+[0-9]*+[0-9]*$')
if [ -n "$icon" ]; then
    ix=${icon#+}; ix=${ix%%+*}; iy=${icon##*+}
    xdotool mousemove $((ix + 11)) $((iy + 11)) click --repeat 2 --delay 100 1
    wait_for '[ -n "$(visible)" ]' || fail "double click on the tray icon did not bring the window back"
else
    fail "no tray icon under the tray host"
fi

# F1 opens the product page; with no address configured, the README.
win=$(visible)
xdotool windowactivate --sync "$win" 2>/dev/null
xdotool key --clearmodifiers F1
wait_for 'grep -q "README.md" "$work/opened" 2>/dev/null' || fail "F1 opened nothing: $(cat "$work/opened" 2>/dev/null)"
kill -0 "$pid" 2>/dev/null || fail "F1 ended the program"

# The window manager's close ends the program.
xdotool key --clearmodifiers alt+F4
n=0; while kill -0 "$pid" 2>/dev/null && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
if kill -0 "$pid" 2>/dev/null; then fail "close did not end the program"; else wait "$pid"; code=$?; pid=; [ $code = 0 ] || fail "ended with $code"; fi
cmp -s "$new/Huelet.ini" "$work/ini.before" || fail "settings file changed by a plain run"

[ $status = 0 ] && echo "session: all checks passed"
exit $status
