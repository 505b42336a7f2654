#!/usr/bin/env bash
# Usage: pick_moves.sh PATH/TO/pick_moves [MOVES] - on a running X display.
set -u
moves=${2:-2000}
"$1" "$moves" &
pid=$!
sleep 1.5
args=()
for ((i = 0; i < moves; i++)); do args+=(mousemove $((100 + i % 1000)) $((100 + (i / 1000) * 7))); done
xdotool "${args[@]}"
wait $pid
