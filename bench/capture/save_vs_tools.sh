#!/usr/bin/env bash
# Times `huelet save` against the tools a user would otherwise reach for, on
# the same pictures in one run, and prints time and peak memory ratios
# (below 1 means huelet is faster / smaller).
#   save_vs_tools.sh HUELET MAKE_BENCH_IMAGES
# CONVERT, COMPARE and CJPEG name the tools (defaults: convert, compare,
# cjpeg from PATH); pngcheck checks the PNG outputs.
set -u
huelet=$1
make_images=$2
convert=${CONVERT:-convert}
cjpeg=${CJPEG:-cjpeg}
compare=${COMPARE:-compare}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$make_images" "$work" || exit 1

# measure OUT_VAR CMD...: best wall time of 5 runs (s, from the shell's
# microsecond clock: /usr/bin/time only counts hundredths) and the peak RSS
# (KiB) of that run
measure() {
    local _best="" _mem="" _t _m _i _start _end
    for _i in 1 2 3 4 5; do
        _start=$EPOCHREALTIME
        /usr/bin/time -f '%M' -o "$work/time" "${@:2}" >/dev/null 2>&1 || { echo "failed: ${*:2}" >&2; return 1; }
        _end=$EPOCHREALTIME
        _t=$(awk -v a="$_start" -v b="$_end" 'BEGIN{printf "%.4f", b - a}')
        read -r _m <"$work/time"
        if [ -z "$_best" ] || awk -v a="$_t" -v b="$_best" 'BEGIN{exit !(a<b)}'; then _best=$_t; _mem=$_m; fi
    done
    printf -v "$1" '%s %s' "$_best" "$_mem"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN{ if (b <= 0) b = 0.0001; printf "%.2f", a / b }'; }
row() {  # label huelet-figures tool-figures
    local ht hm tt tm
    read -r ht hm <<<"$2"
    read -r tt tm <<<"$3"
    printf '%-34s huelet %7.3fs %7d KiB   tool %7.3fs %7d KiB   time x%s  memory x%s\n' \
        "$1" "$ht" "$hm" "$tt" "$tm" "$(ratio "$ht" "$tt")" "$(ratio "$hm" "$tm")"
}

for name in screenshot photo; do
    in=$work/$name.png  # JPEG is timed from the same raw PPM on both sides
    "$convert" "$in" "$work/$name.ppm"
    measure h "$huelet" save "$in" "$work/h.gif" &&
        measure t "$convert" "$in" -dither FloydSteinberg -colors 256 "$work/t.gif" &&
        row "$name GIF vs convert" "$h" "$t"
    measure h "$huelet" save --quality 90 "$work/$name.ppm" "$work/h.jpg" &&
        measure t "$cjpeg" -quality 90 -outfile "$work/t.jpg" "$work/$name.ppm" &&
        row "$name JPEG q90 vs cjpeg" "$h" "$t"
done

# PNG from the same raw PPM on both sides, so that only the writers differ
# (the Save button writes a picture already in memory). Each output must be
# a valid file that ImageMagick, and Qt (through huelet's lossless BMP),
# decode to the very same pixels.
size_ratio() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.3f", a / b}'; }
for name in screenshot photo screenshot4k; do
    in=$work/$name.ppm
    [ -f "$in" ] || "$convert" "$work/$name.png" "$in"
    measure h "$huelet" save "$in" "$work/h.png" && measure t "$convert" "$in" "$work/t.png" || continue
    row "$name PNG vs convert" "$h" "$t"
    hs=$(stat -c %s "$work/h.png") ts=$(stat -c %s "$work/t.png")
    printf '%-34s huelet %9d bytes   tool %9d bytes   size x%s\n' "" "$hs" "$ts" "$(size_ratio "$hs" "$ts")"
    "$huelet" save "$work/h.png" "$work/qt.bmp" || echo "UNREADABLE: Qt cannot read $name h.png" >&2
    for out in h.png t.png qt.bmp; do
        [ "$out" = qt.bmp ] || pngcheck -q "$work/$out" >/dev/null || echo "INVALID: $name $out fails pngcheck" >&2
        differ=$("$compare" -metric AE "$in" "$work/$out" null: 2>&1)
        [ "$differ" = 0 ] || echo "WRONG PIXELS: $name $out differs from the input in $differ pixels" >&2
    done
done
