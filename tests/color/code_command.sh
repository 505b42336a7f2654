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
[ $status -eq 2 ] || fail "bad colour status $status"
[ "$out" = $'CMY (255,255,255)\nCMY (0,0,0)' ] || fail "stdin lines: '$out'"
echo "$err" | grep -q "zzz" || fail "error names the colour: '$err'"

"$huelet" code --style bogus 000000 >/dev/null 2>&1 && fail "unknown style accepted"
"$huelet" --version | grep -q "Huelet Version 2.0" || fail "--version"
"$huelet" --help | grep -q "huelet code" || fail "--help"
echo ok
