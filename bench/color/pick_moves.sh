#!/usr/bin/env bash
# Mouse moves per second through the pick path, end to end on the current X
# display: real pointer moves from xdotool while pick_moves holds the grab.
# Usage: pick_moves.sh PATH/TO/pick_moves [MOVES]
#   flood: MOVES moves sent as fast as xdotool can; the program's rate is then
#          what it can follow at most (queued moves are merged into the newest).
#   paced: moves about 1 ms apart, a 1000 Hz mouse; share of them processed.
set -u
program=$1
moves=${2:-2000}
[ -n "${DISPLAY:-}" ] || { echo "pick_moves.sh: needs an X display" >&2; exit 1; }
work=$(mktemp -d /tmp/huelet-moves.XXXXXX)
trap 'rm -rf "$work"' EXIT

# Points along rows of 1000: every move goes to a new position.
point() { echo $((100 + $1 % 1000)) $((100 + ($1 / 1000) * 7)); }

# run PHASE PAUSE: one program run; prints its figures.
run() {
    local phase=$1 pause=$2 args=() i n=0 start end
    for ((i = 0; i < moves; i++)); do
        args+=(mousemove $(point $i))
        [ -n "$pause" ] && args+=(sleep "$pause")
    done
    xdotool mousemove 50 50
    "$program" >"$work/$phase" 2>"$work/$phase.log" &
    local pid=$!
    until grep -q 'ready\|no grab' "$work/$phase" 2>/dev/null; do
        sleep 0.05; n=$((n + 1))
        [ $n -lt 200 ] || { echo "$phase: the program never took the pointer" >&2; kill "$pid"; return 1; }
    done
    grep -q ready "$work/$phase" || { echo "$phase: no pointer grab" >&2; kill "$pid"; return 1; }
    start=$(date +%s%N)
    xdotool "${args[@]}"
    end=$(date +%s%N)
    wait "$pid"
    local line sent_s
    line=$(grep '^processed' "$work/$phase")
    sent_s=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')
    read -r _ processed _ distinct _ seconds _ rate _ lx ly <<<"$line"
    local want
    want=$(point $((moves - 1)))
    printf '%-6s sent %d moves in %s s (%.0f/s); processed %d (%d distinct) in %s s: %s moves/s; %s%%; last point %s\n' \
        "$phase" "$moves" "$sent_s" "$(awk -v m="$moves" -v s="$sent_s" 'BEGIN { print m / s }')" \
        "$processed" "$distinct" "$seconds" "$rate" \
        "$(awk -v p="$processed" -v m="$moves" 'BEGIN { printf "%.1f", 100 * p / m }')" \
        "$([ "$lx $ly" = "$want" ] && echo "followed to the end" || echo "$lx $ly, not $want")"
}

run flood ""
run paced 0.001
