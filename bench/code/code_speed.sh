#!/usr/bin/env bash
# Times `huelet code -` against a plain C program printing the same texts for
# one million colours, checks both print the same, and prints the ratio.
# Usage: bench/code/code_speed.sh [path/to/huelet] (default: a Release build in build/bench)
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
cc -O2 -ffp-contract=off -o "$work/plain" "$top/bench/code/plain_codes.c" -lm
# One million colours: a stride through the cube that touches every channel value.
awk 'BEGIN { for (n = 0; n < 1000000; n++) { v = (n * 2654435761) % 16777216; printf "%06X\n", v } }' >"$work/in"

now() { date +%s%N; }
best() {  # best of three wall-clock runs, in ms
    local cmd=$1 t0 t1 d b=""
    for _ in 1 2 3; do
        t0=$(now); eval "$cmd"; t1=$(now); d=$(((t1 - t0) / 1000000))
        if [ -z "$b" ] || [ "$d" -lt "$b" ]; then b=$d; fi
    done
    echo "$b"
}
ours=$(best "\"$huelet\" code - <\"$work/in\" >\"$work/ours\"")
plain=$(best "\"$work/plain\" <\"$work/in\" >\"$work/plain.out\"")
cmp -s "$work/ours" "$work/plain.out" || { echo "outputs differ" >&2; diff <(head -n 5 "$work/ours") <(head -n 5 "$work/plain.out") >&2; exit 1; }
awk -v o="$ours" -v p="$plain" 'BEGIN {
    printf "huelet code -: %d ms (%.0f colours/s)\nplain C printf: %d ms (%.0f colours/s)\nspeed ratio huelet/plain: %.2f (goal >= 0.50)\n",
        o, 1e6 / (o / 1000), p, 1e6 / (p / 1000), p / o }'
