#!/usr/bin/env bash
# Pointer move to magnifier on a wlroots compositor: a private headless sway
# (1280x1024, a real desktop picture as wallpaper), pick_moves picking on the
# overlay, and a virtual pointer that moves about 50 times a second. For each
# move: from just before the move is sent to the compositor until the pick
# panel has taken it (screen copy of the 25 x 25 around the pointer,
# magnifier picture, edits, code line). Prints the median and the spread in
# milliseconds (aim: within one 60 Hz frame, a median under 8 ms).
#   pick_moves_wayland.sh PICK_MOVES WAYLAND_POINTER_DEVICE [MOVES]
# Measure Release builds; as root the compositor and the programs run as
# the test user, so the build must be readable by others.
set -u
pick_moves=$1
pointer_device=$2
moves=${3:-300}
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
. "$top/scripts/lib/swaysession.sh"
work=$(mktemp -d /tmp/huelet-wlmoves.XXXXXX)
chmod 0755 "$work"
pid=
cleanup() {
    set +e
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    [ -n "${HOLDER_PID:-}" ] && kill "$HOLDER_PID" 2>/dev/null
    stop_swaysession
    rm -rf "$work"
}
trap cleanup EXIT

pictures=${PICTURES:-$work/pictures}
[ -f "$pictures/desktop.ppm" ] || bash "$top/bench/capture/make_pictures.sh" "$pictures" >/dev/null || exit 1
convert "$pictures/desktop.ppm" "$work/wall.png" && chmod 0644 "$work/wall.png"
mkdir -p "$work/sway" && chmod 0755 "$work/sway"
start_swaysession "$work/sway" "$work/wall.png" || exit 1
mkdir -m 0777 "$work/out"
sleep 1  # swaybg draws

coproc HOLDER { sway_prefix; exec "${SWAY_PREFIX[@]}" "$pointer_device"; }
read -r -t 10 line <&"${HOLDER[0]}" && [ "$line" = ready ] || { echo "no virtual pointer" >&2; exit 1; }
sway_prefix
"${SWAY_PREFIX[@]}" QT_QPA_PLATFORM=wayland PICK_MOVES_TRACE=1 "$pick_moves" >"$work/out/trace" 2>"$work/out/log" &
pid=$!
n=0
until grep -q '^ready' "$work/out/trace" 2>/dev/null; do
    n=$((n + 1)); [ $n -lt 100 ] || { echo "pick_moves never started: $(cat "$work/out/log")" >&2; exit 1; }; sleep 0.1
done
sleep 0.5  # the overlay is up

# Each move to a new place; the send time in nanoseconds of the wall clock.
: >"$work/sent"
for ((i = 0; i < moves; i++)); do
    x=$((100 + (i * 37) % 1000)) y=$((100 + (i * 53) % 800))
    t=${EPOCHREALTIME/./}
    echo "move $x $y 1280 1024" >&"${HOLDER[1]}"
    read -r -t 5 _ <&"${HOLDER[0]}"
    echo "$x $y ${t}000" >>"$work/sent"
    sleep 0.02
done
sleep 3.5  # pick_moves ends three seconds after the last move
kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; pid=

# The latency of each move that was taken, by its place: its first arrival
# after it was sent (the pointer may have passed there before).
awk 'NR == FNR { sent[$1 " " $2] = $3; next }
     $1 == "at" && (($2 " " $3) in sent) && !(($2 " " $3) in seen) && $4 >= sent[$2 " " $3] {
         seen[$2 " " $3] = 1; print ($4 - sent[$2 " " $3]) / 1e6 }' "$work/sent" "$work/out/trace" |
    sort -g >"$work/ms"
taken=$(wc -l <"$work/ms")
awk -v moves="$moves" -v taken="$taken" '{ v[NR] = $1 } END {
    if (NR == 0) { print "no move was taken"; exit 1 }
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "pointer move to magnifier on sway: median %.2f ms (lowest %.2f, 90th %.2f, highest %.2f), %d of %d moves taken (aim: median < 8 ms)\n",
        m, v[1], v[int(NR * 0.9)], v[NR], taken, moves }' "$work/ms"
