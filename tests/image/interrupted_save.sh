#!/usr/bin/env bash
# `huelet save` ended by a signal in the middle of a big picture: the old
# file stays as it was and no temporary file is left in its folder.
# $1 is the huelet binary.
set -u
huelet=$1
status=0
fail() { echo "FAIL: $*" >&2; status=1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/out"
# 4000 x 3000 of noise: compressing it as PNG takes a while.
{ printf 'P6\n4000 3000\n255\n'; head -c 36000000 /dev/urandom; } >"$work/noise.ppm"
# True once the process holds a file open in the output folder.
writing() { ls -l "/proc/$1/fd" 2>/dev/null | grep -q " -> $work/out/"; }
# (SIGINT is left out: a shell script's background jobs ignore it.)
for signal in KILL TERM HUP; do
    echo old >"$work/out/t.png"
    "$huelet" save "$work/noise.ppm" "$work/out/t.png" 2>/dev/null &
    pid=$!
    n=0
    until writing $pid; do
        sleep 0.02
        n=$((n + 1))
        [ $n -lt 1500 ] || break
    done
    writing $pid || fail "SIG$signal: the save was not caught writing"
    kill -s "$signal" $pid
    wait $pid 2>/dev/null
    left=$(ls -A "$work/out")
    [ "$left" = t.png ] || fail "SIG$signal left: $left"
    [ "$(cat "$work/out/t.png")" = old ] || fail "SIG$signal: the old file changed"
    rm -f "$work/out/"*.tmp "$work/out/".*.tmp 2>/dev/null
done
exit $status
