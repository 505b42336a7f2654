#!/usr/bin/env bash
# `huelet desktop-icons`: usage, list output, damaged files and no desktop.
# $1 is the huelet binary.
set -u
binary=$1
. "$(dirname "$0")/../support/program_session.sh" deskicons-cmd
. "$(dirname "$0")/desktop_session.sh"

expect_status() {  # want, what, command...
    local want=$1 what=$2; shift 2
    "$@" >"$work/out" 2>"$work/err"; local got=$?
    [ "$got" = "$want" ] || fail "$what: exit $got, wanted $want ($(cat "$work/err"))"
}

{ le32 2; record "file one.txt" 10 5; record "x" -3 70; } >"$work/good.hul"
expect_status 0 "list" "$binary" desktop-icons list "$work/good.hul"
printf '10\t5\tfile one.txt\n-3\t70\tx\n' | cmp -s - "$work/out" || fail "list printed: $(cat "$work/out")"

: >"$work/empty.hul"
{ le32 2; record "a" 1 1; } >"$work/short.hul"
{ le32 -1; } >"$work/negative.hul"
for f in empty short negative; do
    expect_status 1 "damaged $f" "$binary" desktop-icons list "$work/$f.hul"
    grep -q "snapshot file" "$work/err" || fail "damaged $f: no reason given: $(cat "$work/err")"
done
expect_status 1 "missing file" "$binary" desktop-icons list "$work/none.hul"

# A pipe is refused at once, not waited on.
mkfifo "$work/pipe.hul"
expect_status 1 "a pipe" timeout 10 "$binary" desktop-icons list "$work/pipe.hul"
grep -q "not a regular file" "$work/err" || fail "a pipe: $(cat "$work/err")"

# Names cannot forge rows nor reach the terminal raw.
{ le32 2; record "$(printf 'a\n0\t0\tforged')" 1 2; record "$(printf 'b\033[2J\\')" 3 4; } >"$work/odd.hul"
expect_status 0 "odd names" "$binary" desktop-icons list "$work/odd.hul"
printf '1\t2\ta\\n0\\t0\\tforged\n3\t4\tb\\x1b[2J\\\\\n' | cmp -s - "$work/out" ||
    fail "odd names printed: $(od -c "$work/out")"

expect_status 2 "no verb" "$binary" desktop-icons
expect_status 2 "unknown verb" "$binary" desktop-icons move
expect_status 2 "too many" "$binary" desktop-icons list a b
long=$work/$(head -c 300 /dev/zero | tr '\0' d)
expect_status 1 "path too long" "$binary" desktop-icons list "$long"

# No display at all: no desktop to save from, and nothing written.
DISPLAY= expect_status 1 "save without display" "$binary" desktop-icons save "$work/new.hul"
[ ! -e "$work/new.hul" ] || fail "save without display wrote a file"
exit $status
