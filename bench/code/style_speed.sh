#!/usr/bin/env bash
# Times `huelet code --style oklch -` against `--style rgb -` on one million
# colours (best of five each, processor time) and prints the ratio; the goal
# is at most 2.
# Also times lab, hsl and an OKLCH --format template for the record.
# Usage: bench/code/style_speed.sh [path/to/huelet] (default: a Release build in build/bench)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
huelet=${1:-}
if [ -z "$huelet" ]; then
    cmake -S "$top" -B "$top/build/bench" -DCMAKE_BUILD_TYPE=Release -DHUELET_TESTS=OFF -DHUELET_BENCH=OFF >/dev/null
    cmake --build "$top/build/bench" -j "$(nproc)" --target huelet >/dev/null
    huelet="$top/build/bench/huelet"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# One million colours: a stride through the cube that touches every channel value.
awk 'BEGIN { for (n = 0; n < 1000000; n++) { v = (n * 2654435761) % 16777216; printf "%06X\n", v } }' >"$work/in"

# Processor time (user + system) rather than wall-clock time: the machines
# that run this are often shared, and waiting for a processor is not work.
best() {  # best of five runs of `huelet code ARGS... -`, in ms of processor time
    local t b=""
    for _ in 1 2 3 4 5; do
        t=$( { TIMEFORMAT='%3U %3S'; time "$huelet" code "$@" - <"$work/in" >"$work/out"; } 2>&1 )
        t=$(awk -v u="${t% *}" -v s="${t#* }" 'BEGIN { printf "%d", (u + s) * 1000 }')
        if [ -z "$b" ] || [ "$t" -lt "$b" ]; then b=$t; fi
    done
    [ "$(wc -l <"$work/out")" -eq 1000000 ] || { echo "short output for $*" >&2; exit 1; }
    echo "$b"
}
rgb=$(best --style rgb)
oklch=$(best --style oklch)
lab=$(best --style lab)
hsl=$(best --style hsl)
tmpl=$(best --format 'oklch({okL} {okC} {okH})')
awk -v r="$rgb" -v o="$oklch" -v l="$lab" -v h="$hsl" -v t="$tmpl" 'BEGIN {
    printf "--style rgb:   %5d ms\n--style oklch: %5d ms\n--style lab:   %5d ms\n--style hsl:   %5d ms\n", r, o, l, h
    printf "--format oklch({okL} {okC} {okH}): %d ms\n", t
    printf "ratio oklch/rgb: %.2f (goal <= 2.00)\n", o / r
    exit (o <= 2 * r ? 0 : 1) }'
