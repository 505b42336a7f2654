#!/usr/bin/env bash
# One instance per user: a second start shows the running window (also from
# the tray) and ends with status 0; a crashed instance never blocks the next
# start; two starts at the same moment leave exactly one running.
# Runs on the test display; $1 is the huelet binary.
set -u
binary=$1
work=$(mktemp -d /tmp/huelet-single.XXXXXX)
# A copy in a folder of its own: its settings file lands there, not in the build tree.
cp "$binary" "$work/huelet"
pids=()
fail() { echo "FAIL: $*" >&2; status=1; }
status=0
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null; done
    for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null; done
    [ $status = 0 ] || cat "$work/log" >&2
    rm -rf "$work"
}
trap cleanup EXIT

start() { "$work/huelet" >>"$work/log" 2>&1 & pids+=($!); last=$!; }
alive() { kill -0 "$1" 2>/dev/null; }
# Waits up to $2 tenths of a second for a visible window named Huelet.
wait_window() {
    local n=0
    until xdotool search --onlyvisible --name '^Huelet$' >/dev/null 2>&1; do
        sleep 0.1; n=$((n + 1)); [ $n -lt "${1:-100}" ] || return 1
    done
}
wait_exit() {
    local n=0
    while alive "$1"; do sleep 0.1; n=$((n + 1)); [ $n -lt 100 ] || return 1; done
    wait "$1"
}
window_count() { xdotool search --onlyvisible --name '^Huelet$' 2>/dev/null | wc -l; }

# First start.
start; first=$last
wait_window || fail "no window after the first start"

# Hide it in the tray through its Trayicon button, then start again.
win=$(xdotool search --onlyvisible --name '^Huelet$' | head -n1)
# The Trayicon button: fourth of the toolbar, below the menu bar.
xdotool mousemove --window "$win" $((2 + 168 + 28)) $((18 + 3 + 27)) click 1
n=0; while [ "$(window_count)" != 0 ] && [ $n -lt 50 ]; do sleep 0.1; n=$((n + 1)); done
[ "$(window_count)" = 0 ] || fail "Trayicon did not hide the window"

start; second=$last
wait_exit "$second"; code=$?
[ "$code" = 0 ] || fail "second start ended with $code (want 0)"
alive "$first" || fail "first instance gone after the second start"
wait_window 50 || fail "window not shown again by the second start"
[ "$(window_count)" = 1 ] || fail "$(window_count) windows after the second start"
sleep 0.3
active=$(xdotool getactivewindow getwindowname 2>/dev/null)
[ "$active" = "Huelet" ] || fail "active window is '$active' after the second start"

# A crash leaves its socket behind; the next start must still run.
kill -9 "$first"; wait "$first" 2>/dev/null
start; third=$last
wait_window || fail "no window after a start following a crash"
sleep 0.5
alive "$third" || fail "start after a crash did not keep running"
kill "$third"; wait_exit "$third"

# Two starts at the same moment: exactly one stays.
start; a=$last
start; b=$last
wait_window || fail "no window after two simultaneous starts"
sleep 1.5
running=0
for pid in "$a" "$b"; do alive "$pid" && running=$((running + 1)); done
[ "$running" = 1 ] || fail "$running instances run after two simultaneous starts"
[ "$(window_count)" = 1 ] || fail "$(window_count) windows after two simultaneous starts"

[ $status = 0 ] && echo "single instance: all checks passed"
exit $status
