#!/usr/bin/env bash
# `huelet code` as a script sees it: texts, tabs, standard input, errors.
set -u
huelet=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

out=$("$huelet" code 123456)
[ "$out" = $'#123456\tRGB (18,52,86)\t 0x123456\t $123456\tHSI (148,166,52)\tCMY (237,203,169)' ] ||
    fail "all styles: '$out'"

[ "$("$huelet" code --style hsi 0,255,0)" = "HSI (84,255,85)" ] || fail "hsi"
[ "$("$huelet" code --style c '#FF8000')" = " 0xFF8000" ] || fail "leading blank of C/C++"
[ "$("$huelet" code --style hex 1,0,0)" = "#010000" ] || fail "hex"

out=$(printf '000000\nzzz\n255,255,255\r\n' | "$huelet" code --style cmy - 2>/tmp/huelet-code-err.$$)
status=$?
err=$(cat /tmp/huelet-code-err.$$); rm -f /tmp/huelet-code-err.$$
[ $status -eq 1 ] || fail "bad colour status $status (1: bad data)"
[ "$out" = $'CMY (255,255,255)\nCMY (0,0,0)' ] || fail "stdin lines: '$out'"
echo "$err" | grep -q "zzz" || fail "error names the colour: '$err'"

"$huelet" code --style bogus 000000 >/dev/null 2>&1; [ $? -eq 2 ] || fail "unknown style: not a usage error"

# Rejected input comes back quoted, cut at 40 characters, control bytes
# escaped: it cannot drive the terminal.
err=$("$huelet" code $'\e]0;owned\a\e[31m'"$(printf 'x%.0s' $(seq 1 60))" 2>&1 >/dev/null)
case $err in *$'\e'* | *$'\a'*) fail "control bytes echoed: $(printf '%q' "$err")" ;; esac
[ "$err" = "huelet code: not a colour: '\x1B]0;owned\x07\x1B[31mxxxxxxxxxxxxxxxxxxxxxxxxx...'" ] ||
    fail "quoting: $(printf '%q' "$err")"
errfile=$(mktemp)
trap 'rm -f "$errfile"' EXIT
# A line of 10 MB is one error for that line, not 10 MB of memory and echo;
# the lines round it still count.
out=$({ echo 123456; head -c 10000000 /dev/zero | tr '\0' 'f'; echo; echo 654321; } | "$huelet" code --style hex - 2>"$errfile")
status=$?
[ $status -eq 1 ] || fail "long line status $status"
[ "$out" = $'#123456\n#654321' ] || fail "lines round a long one: '$out'"
[ "$(wc -c <"$errfile")" -lt 200 ] && grep -q "line too long" "$errfile" ||
    fail "long line message: $(head -c 200 "$errfile")"
"$huelet" --version | grep -q "Huelet Version 2.0" || fail "--version"
"$huelet" --help | grep -q "huelet code" || fail "--help"
"$huelet" --help | grep -q "Exit status: 0 done, 1 bad data or a failure, 2 wrong usage." || fail "--help: exit codes"
echo ok
