#!/usr/bin/env bash
# `huelet pick` on the real display: a click prints the colour under the
# cursor as `huelet code` prints it, and so does Return at the point the
# arrow keys moved; Esc says it cancelled and exits 1.
# $1 is the huelet binary, $2 the cursor_serial probe.
set -u
huelet=$1
cursor_serial=$2
source "$(dirname "$0")/../support/program_session.sh" pick
viewer=
extra_cleanup() { [ -n "$viewer" ] && kill "$viewer" 2>/dev/null; }

display -geometry 200x200+400+400 -title pickcolour -size 200x200 xc:'#3366CC' &
viewer=$!
wait_for '[ -n "$(visible pickcolour)" ]' || fail "no picture window"
xdotool mousemove 500 500
# The screen's colour at X,Y as "#RRGGBB".
screen_at() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | grep -o '#[0-9A-F]\{6\}' | head -n1; }
wait_for '[ "$(screen_at 500 500)" = "#3366CC" ]' || fail "picture not on the screen under the pointer"

# Starts `huelet pick ARGS...` and waits until its window holds the pointer
# (a click before that would go elsewhere): the grab shows the pick cursor.
start_pick() {
    local before
    before=$("$cursor_serial")
    "$huelet" pick "$@" >"$work/out" 2>"$work/err" &
    pid=$!
    wait_for '[ "$("$cursor_serial")" != "$before" ]' || fail "pick never took the pointer"
}

start_pick --style hex
xdotool click 1
wait $pid; code=$?; pid=
[ $code -eq 0 ] || fail "click status $code: $(cat "$work/err")"
[ "$(cat "$work/out")" = "#3366CC" ] || fail "hex: '$(cat "$work/out")'"

start_pick
xdotool click 1
wait $pid; pid=
[ "$(cat "$work/out")" = "$("$huelet" code 3366CC)" ] || fail "all styles: '$(cat "$work/out")'"

# A style list and a template print what `huelet code` prints for them.
start_pick --style hex,oklch,hsl
xdotool click 1
wait $pid; pid=
[ "$(cat "$work/out")" = "$("$huelet" code --style hex,oklch,hsl 3366CC)" ] || fail "style list: '$(cat "$work/out")'"

start_pick --format '{okL} {okC} {okH}'
xdotool click 1
wait $pid; pid=
[ "$(cat "$work/out")" = "$("$huelet" code --format '{okL} {okC} {okH}' 3366CC)" ] || fail "template: '$(cat "$work/out")'"

start_pick --style c
xdotool key Escape
wait $pid; code=$?; pid=
[ $code -eq 1 ] || fail "Esc status $code"
[ ! -s "$work/out" ] || fail "Esc printed '$(cat "$work/out")'"
[ "$(cat "$work/err")" = "huelet pick: cancelled" ] || fail "Esc said '$(cat "$work/err")'"

# The keys alone: the arrows move the point and the pointer a pixel (ten with
# Shift), Return picks there. The gradient's rows tell the rows apart.
display -geometry 200x200+700+400 -title pickgradient -size 200x200 gradient:'#000000-#FFFFFF' &
gradient=$!
extra_cleanup() { [ -n "$viewer" ] && kill "$viewer" 2>/dev/null; kill "$gradient" 2>/dev/null; }
wait_for '[ -n "$(visible pickgradient)" ]' || fail "no gradient window"
xdotool mousemove 800 500
sleep 0.3
start_pick --style hex
xdotool key Right key Right key Left key shift+Down key shift+Down key Up
wait_for '[ "$(xdotool getmouselocation | cut -d" " -f1-2)" = "x:801 y:519" ]' ||
    fail "the pointer did not go along: $(xdotool getmouselocation)"
xdotool key Return
wait $pid; code=$?; pid=
[ $code -eq 0 ] || fail "Return status $code: $(cat "$work/err")"
[ "$(cat "$work/out")" = "$(screen_at 801 519)" ] ||
    fail "Return picked '$(cat "$work/out")', the screen has $(screen_at 801 519) at 801,519"
[ "$(screen_at 801 519)" != "$(screen_at 800 500)" ] || fail "the gradient does not tell the rows apart"

# At a terminal the pick says in one line how to go on.
xdotool mousemove 500 500
before=$("$cursor_serial")
script -qec "'$huelet' pick --style hex" /dev/null >"$work/tty" 2>&1 &
pid=$!
wait_for '[ "$("$cursor_serial")" != "$before" ]' || fail "pick at a terminal never took the pointer"
xdotool key Escape
wait_for '! kill -0 $pid 2>/dev/null' || { fail "Esc did not end the pick at a terminal"; kill $pid; }
wait $pid; pid=
grep -q "^huelet pick: click a point, or move it with the arrow keys and press Return; Esc cancels" "$work/tty" ||
    fail "no hint at a terminal: $(cat "$work/tty")"
grep -q "^huelet pick: cancelled" "$work/tty" || fail "no word of the cancel at a terminal: $(cat "$work/tty")"

"$huelet" pick --style bogus >/dev/null 2>&1; [ $? -eq 2 ] || fail "unknown style accepted"
"$huelet" pick --format '{bogus}' >/dev/null 2>&1; [ $? -eq 2 ] || fail "bad template accepted"
[ $status = 0 ] && echo ok
exit $status
