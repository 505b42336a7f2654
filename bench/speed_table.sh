#!/usr/bin/env bash
# Huelet's writers, captures and windows side by side with the tools a user
# would otherwise reach for, all in one run. Every timed row runs both sides
# in alternating runs and prints the medians, the spread (lowest-highest)
# and the ratio huelet / tool, with the aim beside it:
#   PNG      each picture of the corpus (bench/capture/make_corpus.sh: smooth
#            gradients, pixel art, flat screens, noise, desktops, text pages,
#            photographs) vs convert      (time <= 0.33, size <= 1.05, and
#            the file decodes to the input exactly), then the worst of each kind
#   JPEG     q90 1080p desktop (JPEG_PICTURES: names of the corpus, several),
#            the whole process vs cjpeg (time <= 1.2, the same pixels decoded
#            as from cjpeg's file, size <= 1.001)
#   GIF      desktop 1080p vs convert -dither FloydSteinberg -colors 256 (<= 0.25)
#   capture  `capture full -o FILE.png` at 1080p and 4K on Xvfb vs scrot,
#            maim and import (time <= 0.6 of the fastest, size <= scrot's)
#   image window  resident memory a 4K captured-image window adds (<= 1.5
#            times its picture's bytes)
#   window   mapped, and idle memory, vs a bare Qt dialog with a menu bar (<= 1.1, <= 1.2)
#   speed_table.sh BUILD_DIR [RUNS]
# BUILD_DIR is a Release build with the bench targets (huelet, bare_dialog).
# PICTURES names a folder of pictures made before (else they are made now);
# CONVERT, CJPEG and DJPEG name the tools; a capture tool that is not installed is
# skipped. PNG_RUNS sets the runs of each PNG row (default 5). The capture,
# image window and window rows start private Xvfb displays with openbox (the
# first free display number, or SPEED_DISPLAY's, one display at a time).
# ROWS picks some of the rows ("png jpeg gif capture imagewindow window",
# the default all of them); PNG_ONLY a pattern of corpus names (gradient-*).
# Each timed PNG, JPEG and GIF save writes a new file (the last one removed
# before it, untimed, on both sides); REPLACE=1 times saves over the last
# one's file instead, which huelet syncs to disk before the rename.
set -u
build=$(cd "$1" && pwd)
runs=${2:-11}
png_runs=${PNG_RUNS:-5}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../tests/support/copy_program.sh"
huelet=$build/huelet
bare_dialog=$build/bench/app/bare_dialog
convert=${CONVERT:-$(command -v /usr/bin/convert convert | head -n1)}
cjpeg=${CJPEG:-cjpeg}
djpeg=${DJPEG:-djpeg}
work=$(mktemp -d /tmp/huelet-table.XXXXXX)
pids=()
cleanup() {
    local k
    for ((k = ${#pids[@]} - 1; k >= 0; k--)); do kill "${pids[k]}" 2>/dev/null; wait "${pids[k]}" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
rows=${ROWS:-png jpeg gif capture imagewindow window}
want() { [[ " $rows " == *" $1 "* ]]; }
pictures=${PICTURES:-$work/pictures}
[ -f "$pictures/desktop-real.ppm" ] || CONVERT=$convert bash "$here/capture/make_corpus.sh" "$pictures" "$huelet" ||
    exit 1
mkdir -p "$work/bin" "$work/home/.config" "$work/run" && chmod 700 "$work/run"
copy_program "$huelet" "$work/bin"  # a folder of its own: nobody else's settings
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
echo "runs per side: $runs ($png_runs for PNG), alternating; medians with (lowest-highest); saves $([ -n "${REPLACE:-}" ] && echo "replace the last file" || echo "make new files"); load: $(cut -d' ' -f1-3 /proc/loadavg)"

# stats FILE COLUMN: "median lowest highest" of that column of FILE
stats() {
    awk -v c="$2" '{print $c}' "$1" | sort -g |
        awk '{v[NR]=$1} END{m=(NR%2)?v[(NR+1)/2]:(v[NR/2]+v[NR/2+1])/2; print m, v[1], v[NR]}'
}
# seconds CMD...: "wall cpu" seconds of one run (cpu: user + system, to the
# microsecond; steadier on a loaded machine), failing when the command fails
cc -O2 -o "$work/timed_run" "$here/timed_run.c" || exit 1
seconds() { "$work/timed_run" "$@"; }
# fresh FILE: the next save makes FILE anew (unless REPLACE is set)
fresh() { [ -n "${REPLACE:-}" ] || rm -f "$1"; }
# measure N FILE CMD...: N runs of CMD after a warm-up, "wall cpu" a line into FILE
measure() {
    local n=$1 file=$2 i
    shift 2
    : >"$file"
    "$@" >/dev/null 2>&1 || return 1
    for ((i = 0; i < n; i++)); do seconds "$@" >>"$file" || return 1; done
}
# pair NAME [N]: runs $a and $b (arrays of the two commands) in turn, one
# warm-up each, and prints both sides' median time (ms) with the spread, the
# ratio and the aim ($aim); the ratio is left in $ratio. $a_out and $b_out,
# when set, name the files the two write (see fresh).
pair() {
    local i n=${2:-$runs}
    : >"$work/a" && : >"$work/b"
    "${a[@]}" >/dev/null 2>&1 && "${b[@]}" >/dev/null 2>&1 || { echo "$1: failed" >&2; return 1; }
    for ((i = 0; i < n; i++)); do
        [ -z "${a_out:-}" ] || fresh "$a_out"
        seconds "${a[@]}" >>"$work/a" || { echo "$1: failed" >&2; return 1; }
        [ -z "${b_out:-}" ] || fresh "$b_out"
        seconds "${b[@]}" >>"$work/b" || { echo "$1: failed" >&2; return 1; }
    done
    read -r am al ah < <(stats "$work/a" 1)
    read -r bm bl bh < <(stats "$work/b" 1)
    read -r ac _ _ < <(stats "$work/a" 2)
    read -r bc _ _ < <(stats "$work/b" 2)
    ratio=$(awk -v a="$am" -v b="$bm" 'BEGIN{printf "%.3f", a / b}')
    awk -v n="$1" -v am="$am" -v al="$al" -v ah="$ah" -v bm="$bm" -v bl="$bl" -v bh="$bh" -v aim="$aim" \
        -v ac="$ac" -v bc="$bc" 'BEGIN{
        printf "%-22s time  huelet %8.1f ms (%6.1f-%6.1f)  tool %8.1f ms (%6.1f-%6.1f)  x%.2f (aim <= %s)\n",
            n, am*1000, al*1000, ah*1000, bm*1000, bl*1000, bh*1000, am/bm, aim
        printf "%-22s cpu   huelet %8.1f ms                 tool %8.1f ms                 x%.2f\n",
            "", ac*1000, bc*1000, (bc > 0 ? ac / bc : 0) }'
}
bytes_row() {  # NAME HUELET_FILE TOOL_FILE AIM
    local h t
    h=$(stat -c %s "$2") t=$(stat -c %s "$3")
    awk -v n="$1" -v h="$h" -v t="$t" -v aim="$4" 'BEGIN{
        printf "%-22s size  huelet %11d B               tool %11d B               x%.3f (aim <= %s)\n", n, h, t, h/t, aim }'
}
# start_display SIZE [bare]: a private Xvfb of that size with openbox (none
# when bare); DISPLAY set
start_display() {
    : >"$work/display"
    if [ -n "${SPEED_DISPLAY:-}" ]; then  # a number of one's own on a shared machine
        Xvfb ":$SPEED_DISPLAY" -nolisten tcp -screen 0 "${1}x24" >/dev/null 2>&1 &
        for _ in $(seq 100); do [ -S "/tmp/.X11-unix/X$SPEED_DISPLAY" ] && break; sleep 0.1; done
        echo "$SPEED_DISPLAY" >"$work/display"
    else
        Xvfb -displayfd 3 -nolisten tcp -screen 0 "${1}x24" 3>"$work/display" >/dev/null 2>&1 &
    fi
    pids+=($!)
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(head -n1 "$work/display")"
    if [ "${2:-}" = bare ]; then pids+=(""); return; fi  # an empty place for the window manager
    openbox --sm-disable >/dev/null 2>&1 &
    pids+=($!)
    sleep 1
}
stop_display() {  # [N]: the last N processes started (the display, its window manager and N-2 more)
    local k
    for ((k = 0; k < ${1:-2}; k++)); do kill "${pids[-1]}" 2>/dev/null; wait "${pids[-1]}" 2>/dev/null; unset 'pids[-1]'; done
}

want png && source "$here/capture/png_rows.sh"

if want jpeg; then
for name in ${JPEG_PICTURES:-desktop-real}; do
a=("$huelet" save --quality 90 "$pictures/$name.ppm" "$work/h.jpg")
b=("$cjpeg" -quality 90 -outfile "$work/t.jpg" "$pictures/$name.ppm") aim=1.2
a_out=$work/h.jpg b_out=$work/t.jpg
# Large pictures are coded in strips on every core, each strip a restart
# interval of its own: the file gains a DRI segment and a restart marker a
# strip (and the byte stuffing the markers' bit alignment moves), so it is
# no longer cjpeg's byte for byte, but it holds the same coefficients and
# decodes to the same pixels.
pair "JPEG q90 $name" &&
    if cmp -s <("$djpeg" "$work/h.jpg") <("$djpeg" "$work/t.jpg"); then
        bytes_row "" "$work/h.jpg" "$work/t.jpg" 1.001
        echo "                       same pixels as cjpeg's file"
    else echo "DIFFERENT PIXELS: JPEG decodes unlike cjpeg's"; fi
done
fi

want gif && {
a=("$huelet" save "$pictures/desktop-real.ppm" "$work/h.gif")
b=("$convert" "$pictures/desktop-real.ppm" -dither FloydSteinberg -colors 256 "$work/t.gif") aim=0.25
a_out=$work/h.gif b_out=$work/t.gif
pair "GIF desktop"
}
a_out= b_out=

{ want capture || want imagewindow; } && source "$here/capture/capture_rows.sh"
want window || exit 0

# The window: from the start until it is mapped, against the bare dialog.
start_display 1280x1024
a=(bash "$here/app/wait_mapped.sh" Huelet "$work/bin/huelet")
b=(bash "$here/app/wait_mapped.sh" BareDialog "$bare_dialog") aim=1.1
pair "window mapped"
# idle KIB PROGRAM TITLE: resident memory once the window has been up a while
idle() {
    local pid
    "$2" >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --name "^$3\$" >/dev/null 2>&1; do sleep 0.05; done
    sleep 2
    printf -v "$1" '%s' "$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")"
    kill "$pid"
    wait "$pid" 2>/dev/null
    return 0
}
idle hm "$work/bin/huelet" Huelet && idle bm "$bare_dialog" BareDialog
awk -v h="$hm" -v b="$bm" 'BEGIN{
    printf "%-22s idle  huelet %8.1f MiB                 tool %8.1f MiB                 x%.2f (aim <= 1.2)\n",
        "window memory", h/1024, b/1024, h/b }'
stop_display
