#!/usr/bin/env bash
# `huelet capture` without -o: the picture opens as a captured-image window in
# the running program, which is started first when none runs.
# Runs on the test display; $1 is the huelet binary.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/program_session.sh" capture-open
isolate_program "$1"
huelet="$work/bin/huelet"
images() { xdotool search --onlyvisible --name '^Snag images [0-9]+  $' 2>/dev/null | wc -l; }

# No program runs: the command starts one and hands the picture over.
"$huelet" capture full >>"$work/log" 2>&1; code=$?
[ "$code" = 0 ] || fail "capture without a running program ended with $code"
wait_for '[ "$(images)" = 1 ]' || fail "no captured-image window after the first capture"
pid=$(pgrep -n -f "^$huelet\$")

# It runs now: a second capture opens a second window in it.
"$huelet" capture full >>"$work/log" 2>&1; code=$?
[ "$code" = 0 ] || fail "capture with a running program ended with $code"
wait_for '[ "$(images)" = 2 ]' || fail "no second captured-image window"
xdotool search --onlyvisible --name '^Snag images 2  $' >/dev/null || fail "second window is not 'Snag images 2  '"
[ "$(pgrep -c -f "^$huelet\$")" = 1 ] || fail "more than one program runs"
exit $status
