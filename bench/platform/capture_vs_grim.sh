#!/usr/bin/env bash
# Times `huelet capture full` against grim writing the same PNG of a
# 1280x1024 output, on a private headless sway (scripts/lib/swaysession.sh),
# best of 5 each, and prints the ratio (below 1: huelet is faster). Measure
# a Release build: the sanitizers triple the program's start.
#   capture_vs_grim.sh HUELET
set -u
huelet=$1
top=$(cd "$(dirname "$0")/../.." && pwd)
. "$top/scripts/lib/swaysession.sh"
work=$(mktemp -d /tmp/huelet-grim.XXXXXX)
trap 'stop_swaysession; rm -rf "$work"' EXIT
convert -size 1280x1024 plasma:fractal -seed 7 "$work/wall.png" 2>/dev/null ||
    convert -size 1280x1024 gradient:red-blue "$work/wall.png"
chmod 0644 "$work/wall.png"
start_swaysession "$work" "$work/wall.png" || exit 1
mkdir -m 0777 "$work/out"
sleep 1  # the wallpaper drawn

# best CMD...: the best wall time of 5 runs inside the session, in seconds.
best() {
    local b="" s e t i
    for i in 1 2 3 4 5; do
        s=$EPOCHREALTIME
        sway_run "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; return 1; }
        e=$EPOCHREALTIME
        t=$(awk -v a="$s" -v b="$e" 'BEGIN{printf "%.4f", b - a}')
        if [ -z "$b" ] || awk -v a="$t" -v b="$b" 'BEGIN{exit !(a<b)}'; then b=$t; fi
    done
    echo "$b"
}
h=$(best env QT_QPA_PLATFORM=wayland "$huelet" capture full -o "$work/out/huelet.png") || exit 1
g=$(best grim "$work/out/grim.png") || exit 1
printf 'capture full 1280x1024 PNG: huelet %.3fs  grim %.3fs  x%s\n' "$h" "$g" \
    "$(awk -v a="$h" -v b="$g" 'BEGIN{printf "%.2f", a / b}')"
