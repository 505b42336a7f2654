#!/usr/bin/env bash
# Start-up of the desktop program on the current X display: milliseconds from
# the start until its main window is mapped, and resident memory once idle.
# Usage: bench/app/startup.sh path/to/huelet [runs]   (goal: window up in < 150 ms)
set -u
source "$(dirname "$0")/../../tests/support/copy_program.sh"
binary=$1
runs=${2:-5}
[ -n "${DISPLAY:-}" ] || { echo "startup.sh: needs an X display" >&2; exit 1; }
work=$(mktemp -d /tmp/huelet-bench.XXXXXX)
copy_program "$binary" "$work"   # its own folder: no settings file of anyone else
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"

mapped() { xdotool search --onlyvisible --name '^Huelet$' >/dev/null 2>&1; }
times=()
rss=0
for run in $(seq "$runs"); do
    start=$(date +%s%N)
    "$work/huelet" >/dev/null 2>&1 &
    pid=$!
    until mapped; do
        kill -0 "$pid" 2>/dev/null || { echo "huelet ended early" >&2; exit 1; }
    done
    end=$(date +%s%N)
    times+=($(( (end - start) / 1000000 )))
    sleep 1.5   # idle
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
    kill "$pid"; wait "$pid" 2>/dev/null
    sleep 0.3
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n | tr '\n' ' ')
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
echo "window mapped after (ms): $sorted"
echo "median: $median ms (goal < 150 ms); ratio to goal: $(awk -v m="$median" 'BEGIN{printf "%.2f", m/150}')"
echo "resident memory once idle: $((rss / 1024)) MiB ($rss KiB)"
