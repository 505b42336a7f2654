#!/usr/bin/env bash
# `huelet code` as a script sees it: texts, tabs, standard input, errors.
set -u
huelet=$1
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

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
# Through one pipe the message comes after the lines before it.
[ "$(printf '000000\nzzz\n123456\n' | "$huelet" code --style hex - 2>&1)" = $'#000000\nhuelet code: not a colour: \'zzz\'\n#123456' ] ||
    fail "order of lines and message: $(printf '000000\nzzz\n123456\n' | "$huelet" code --style hex - 2>&1)"

"$huelet" code --style bogus 000000 >/dev/null 2>&1; [ $? -eq 2 ] || fail "unknown style: not a usage error"

# Blanks as people type them: after commas, round a colour, on a line of stdin.
[ "$("$huelet" code --style hex '18, 52, 86')" = "#123456" ] || fail "blanks after commas"
[ "$(printf ' 18, 52, 86 \n\t#123456\t\n' | "$huelet" code --style hex -)" = $'#123456\n#123456' ] ||
    fail "blanks round colours on stdin"

# Every command's usage message is spelt one way.
for args in "code" "contrast" "save" "quantize" "capture bogus" "pick --bogus" "desktop-icons bogus"; do
    # shellcheck disable=SC2086
    err=$("$huelet" $args 2>&1 >/dev/null); status=$?
    [ $status -eq 2 ] && [ "${err#Usage: huelet }" != "$err" ] || fail "'$args': status $status, '$err'"
done

# The CSS styles, lists and templates, on the command line as in the tables.
[ "$("$huelet" code --style oklch 123456)" = "oklch(0.3192 0.0725 251.17)" ] || fail "oklch"
[ "$("$huelet" code --style=hex,oklch,hsl 123456)" = $'#123456\toklch(0.3192 0.0725 251.17)\thsl(210.0 65.4% 20.4%)' ] ||
    fail "style list"
[ "$("$huelet" code --style all 123456)" = "$("$huelet" code 123456)" ] || fail "all is the six fields"
[ "$(printf '808080\n' | "$huelet" code --format 'oklch({okL} {okC} {okH}) {r},{g},{b} {{x}}' -)" = \
    "oklch(0.5999 0.0000 0) 128,128,128 {x}" ] || fail "template"
for bad in '{nope}' '{r' 'r}' ; do
    err=$("$huelet" code --format "$bad" 123456 2>&1 >/dev/null); status=$?
    [ $status -eq 2 ] && [ -n "$err" ] || fail "bad template '$bad': status $status, '$err'"
done
"$huelet" code --style hex,,oklch 123456 >/dev/null 2>&1; [ $? -eq 2 ] || fail "empty list item"
"$huelet" --help | grep -q "{okH}" || fail "--help lists the template fields"

# contrast: exit 0 passes AA, 1 not, 2 usage.
out=$("$huelet" contrast 767676 '#FFFFFF'); status=$?
[ $status -eq 0 ] && [ "$out" = "4.54:1  AA  AA-large  AAA-large" ] || fail "contrast AA: $status '$out'"
out=$("$huelet" contrast 255,0,0 FFFFFF); status=$?
[ $status -eq 1 ] && [ "$out" = "3.99:1  AA-large" ] || fail "contrast below AA: $status '$out'"
for args in "" "000000" "000000 FFFFFF 000000" "000000 white"; do
    # shellcheck disable=SC2086
    "$huelet" contrast $args >/dev/null 2>&1; status=$?
    [ $status -eq 2 ] || fail "contrast '$args': status $status"
done

# Rejected input comes back quoted, cut at 40 characters, control bytes
# escaped: it cannot drive the terminal.
err=$("$huelet" code $'\e]0;owned\a\e[31m'"$(printf 'x%.0s' $(seq 1 60))" 2>&1 >/dev/null)
case $err in *$'\e'* | *$'\a'*) fail "control bytes echoed: $(printf '%q' "$err")" ;; esac
[ "$err" = "huelet code: not a colour: '\x1B]0;owned\x07\x1B[31mxxxxxxxxxxxxxxxxxxxxxxxxx...'" ] ||
    fail "quoting: $(printf '%q' "$err")"
# C1 controls too (CSI as the byte 0x9B or coded in UTF-8), in arguments,
# stdin lines and options; other UTF-8 text stays as it is.
err=$("$huelet" code $'\x9b31m\xc2\x9b32m\xc3\xa9' 2>&1 >/dev/null)
[ "$err" = "huelet code: not a colour: '\x9B31m\xC2\x9B32m"$'\xc3\xa9'"'" ] || fail "C1 in an argument: $(printf '%q' "$err")"
err=$(printf '\x9b31m\n' | "$huelet" code - 2>&1 >/dev/null)
[ "$err" = "huelet code: not a colour: '\x9B31m'" ] || fail "C1 in a line: $(printf '%q' "$err")"
for args in "--bogus"$'\x9b' "--style rgb"$'\xc2\x9b' "--format {x"$'\x9b'"}"; do
    # shellcheck disable=SC2086
    err=$("$huelet" code $args 123456 2>&1 >/dev/null)
    case $err in *$'\x9b'*) fail "C1 echoed for '$args': $(printf '%q' "$err")" ;; esac
done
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
[ "$failures" -eq 0 ]
