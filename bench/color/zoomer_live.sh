#!/usr/bin/env bash
# Processor time of the zoomer in Live speed (400 x 300 client) at 16x and
# 2x, in percent of one core, on the current X display; the pointer rests
# away from the zoomer so its menu bar stays away.
# Usage: zoomer_live.sh PATH/TO/zoomer_live [SECONDS]
set -eu
program=$1
seconds=${2:-10}
[ -n "${DISPLAY:-}" ] || { echo "zoomer_live.sh: needs an X display" >&2; exit 1; }
xdotool mousemove 300 300
for factor in 16 2; do
    "$program" "$factor" "$seconds"
done
