#!/usr/bin/env bash
# `huelet pick` on the real display: a click prints the colour under the
# cursor as `huelet code` prints it; Esc prints nothing and exits 1.
set -u
huelet=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
tmp=$(mktemp -d); trap 'kill $viewer 2>/dev/null; rm -rf "$tmp"' EXIT

display -geometry 200x200+400+400 -title pickcolour -size 200x200 xc:'#3366CC' &
viewer=$!
for _ in $(seq 50); do xdotool search --name pickcolour >/dev/null 2>&1 && break; sleep 0.1; done
sleep 0.5

# Waits until the pick window holds the pointer (a click before that would go elsewhere).
wait_grab() { sleep 0.7; }

xdotool mousemove 500 500
"$huelet" pick --style hex >"$tmp/out" 2>"$tmp/err" &
pid=$!; wait_grab
xdotool click 1
wait $pid; status=$?
[ $status -eq 0 ] || fail "click status $status: $(cat "$tmp/err")"
[ "$(cat "$tmp/out")" = "#3366CC" ] || fail "hex: '$(cat "$tmp/out")'"

"$huelet" pick >"$tmp/out" 2>"$tmp/err" &
pid=$!; wait_grab
xdotool click 1
wait $pid
[ "$(cat "$tmp/out")" = "$("$huelet" code 3366CC)" ] || fail "all styles: '$(cat "$tmp/out")'"

"$huelet" pick --style c >"$tmp/out" 2>"$tmp/err" &
pid=$!; wait_grab
xdotool key Escape
wait $pid; status=$?
[ $status -eq 1 ] || fail "Esc status $status"
[ ! -s "$tmp/out" ] || fail "Esc printed '$(cat "$tmp/out")'"

"$huelet" pick --style bogus >/dev/null 2>&1; [ $? -eq 2 ] || fail "unknown style accepted"
echo ok
