#!/usr/bin/env bash
# One instance per user: a second start shows the running window (also from
# the tray) and ends with status 0; a crashed instance never blocks the next
# start; two starts at the same moment leave exactly one running.
# Runs on the test display; $1 is the huelet binary.
set -u
binary=$1
source "$(dirname "$0")/../support/program_session.sh" single
isolate_program "$binary"
pids=()
extra_cleanup() {
    local p
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
    for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done
}

start() { "$work/bin/huelet" >>"$work/log" 2>&1 & pids+=($!); last=$!; }
alive() { kill -0 "$1" 2>/dev/null; }
wait_exit() { wait_for "! alive $1" || return 1; wait "$1"; }

# First start.
start; first=$last
wait_for '[ -n "$(visible)" ]' || fail "no window after the first start"

# Hide it in the tray through its Trayicon button, then start again.
win=$(visible)
# The Trayicon button: fourth of the toolbar, below the menu bar.
xdotool mousemove --window "$win" $((2 + 168 + 28)) $((18 + 3 + 27)) click 1
wait_for '[ "$(visible_count)" = 0 ]' || fail "Trayicon did not hide the window"

start; second=$last
wait_exit "$second"; code=$?
[ "$code" = 0 ] || fail "second start ended with $code (want 0)"
alive "$first" || fail "first instance gone after the second start"
wait_for '[ -n "$(visible)" ]' || fail "window not shown again by the second start"
[ "$(visible_count)" = 1 ] || fail "$(visible_count) windows after the second start"
wait_for '[ "$(xdotool getactivewindow getwindowname 2>/dev/null)" = Huelet ]' ||
    fail "active window is '$(xdotool getactivewindow getwindowname 2>/dev/null)' after the second start"

# A crash leaves its socket behind; the next start must still run.
kill -9 "$first"; wait "$first" 2>/dev/null
start; third=$last
wait_for '[ -n "$(visible)" ]' || fail "no window after a start following a crash"
alive "$third" || fail "start after a crash did not keep running"
kill "$third"; wait_exit "$third"

# Two starts at the same moment: exactly one stays.
start; a=$last
start; b=$last
wait_for '[ -n "$(visible)" ]' || fail "no window after two simultaneous starts"
running() { local n=0 p; for p in "$a" "$b"; do alive "$p" && n=$((n + 1)); done; echo $n; }
wait_for '[ "$(running)" = 1 ]' || fail "$(running) instances run after two simultaneous starts"
# The one that handed over is gone; the window must not come twice later.
[ "$(visible_count)" = 1 ] || fail "$(visible_count) windows after two simultaneous starts"

[ $status = 0 ] && echo "single instance: all checks passed"
exit $status
