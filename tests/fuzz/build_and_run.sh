#!/usr/bin/env bash
# Builds the fuzz targets with clang in build/fuzz and runs each over its
# committed seeds for a fixed number of runs: a regression test, not a hunt
# (scripts/fuzz hunts). Exits non-zero when a build fails or a target finds
# something. RUNS overrides the number of runs per target.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build="$top/build/fuzz"
runs=${RUNS:-4000}
cxx=$(command -v clang++ || command -v clang++-14)
cc=$(command -v clang || command -v clang-14)
cmake -S "$top/tests/fuzz" -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null
work=$(mktemp -d /tmp/huelet-fuzz.XXXXXX)
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="detect_leaks=1:intercept_tls_get_addr=0" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
status=0
for seeds in "$top"/tests/fuzz/corpus/*/; do
    name=$(basename "$seeds")
    mkdir -p "$work/$name"
    # New inputs go to the scratch folder first named, never into the seeds.
    if "$build/fuzz_$name" -runs="$runs" -max_len=8192 -artifact_prefix="$work/$name-" "$work/$name" "$seeds" \
        >"$work/$name.log" 2>&1; then
        echo "fuzz_$name: $runs runs, $(grep -o 'cov: [0-9]*' "$work/$name.log" | tail -1)"
    else
        echo "FAIL: fuzz_$name" >&2
        tail -40 "$work/$name.log" >&2
        status=1
    fi
done
exit $status
