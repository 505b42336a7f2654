#!/usr/bin/env bash
# What the program prints reaches the terminal, and only what it means to:
# started with standard output or error closed, it writes nowhere (never
# into a file or socket it opened later, such as the X connection: the
# picture or a message written into it would hang the program), and names
# it repeats cannot drive the terminal. Runs on the test display; $1 is the
# huelet binary.
set -u
source "$(dirname "$0")/../support/program_session.sh" terminal-output
isolate_program "$1"
huelet="$work/bin/huelet"

timeout 20 "$huelet" capture full -o - >&- 2>>"$work/log"; code=$?
[ $code = 0 ] || fail "capture to a closed standard output ended with $code"
timeout 20 "$huelet" capture full -o "$work/no/such/folder.png" 2>&-; code=$?
[ $code = 1 ] || fail "a failed capture with standard error closed ended with $code"
timeout 20 "$huelet" code 123456 >&-; code=$?
[ $code = 0 ] || fail "code with standard output closed ended with $code"
timeout 20 "$huelet" save - "$work/x.png" <&- 2>"$work/save.err"; code=$?
[ $code = 1 ] && grep -qF "cannot read '-'" "$work/save.err" && ! grep -q "descriptor" "$work/save.err" ||
    fail "save from a closed standard input ended with $code: $(cat "$work/save.err")"

# A monitor name with ESC or a C1 control comes back escaped.
for name in $'\e]0;owned\a' $'\x9b31m'; do
    timeout 20 "$huelet" capture full --monitor "$name" -o "$work/m.png" 2>"$work/monitor.err"; code=$?
    [ $code = 2 ] && grep -qF "no monitor named '\\x" "$work/monitor.err" ||
        fail "unknown monitor: $code, $(od -c "$work/monitor.err" | head -3)"
    LC_ALL=C grep -q $'[\x1b\x07\x9b]' "$work/monitor.err" && fail "monitor name: control bytes echoed"
done
exit $status
