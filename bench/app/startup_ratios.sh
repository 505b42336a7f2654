#!/usr/bin/env bash
# Start-up of huelet against the floors it aims at, both sides in one run:
#   code:   `huelet code 123456`             vs a bare QtCore program   (aim < 2x)
#   save:   `huelet save` 1080p JPEG q90     vs cjpeg on the same PPM   (aim < 1.3x)
#   window: desktop window mapped            vs a bare Qt dialog with a menu bar (aim < 1.1x)
# Prints each side's mean wall time and the ratio (huelet / floor), and the
# same for CPU time (user + system: steadier on a loaded machine, but blind
# to waiting, such as a file's sync to disk). Needs an X display
# for the window row (skipped without one).
#   startup_ratios.sh HUELET BARE_CORE BARE_DIALOG MAKE_BENCH_IMAGES
# Time it on a build without sanitizers. CJPEG and DJPEG name the tools
# (default: cjpeg, djpeg).
set -u
huelet=$1
bare_core=$2
bare_dialog=$3
make_images=$4
cjpeg=${CJPEG:-cjpeg}
djpeg=${DJPEG:-djpeg}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../tests/support/copy_program.sh"
work=$(mktemp -d /tmp/huelet-ratios.XXXXXX)
trap 'rm -rf "$work"' EXIT

# compare NAME AIM RUNS CMD_HUELET CMD_FLOOR: hyperfine both, print the means and the ratio.
compare() {
    local name=$1 aim=$2 runs=$3
    hyperfine -N --warmup 5 --runs "$runs" --export-json "$work/$name.json" "$4" "$5" >/dev/null 2>&1 ||
        { echo "$name: timing failed" >&2; return 1; }
    jq -r --arg name "$name" --arg aim "$aim" '
        def r2: . * 100 | round / 100;
        .results as $r | ($r[0].mean * 1000) as $h | ($r[1].mean * 1000) as $f |
        (($r[0].user + $r[0].system) * 1000) as $hc | (($r[1].user + $r[1].system) * 1000) as $fc |
        "\($name): wall huelet \($h | r2) ms, floor \($f | r2) ms, ratio \($h / $f | r2) (aim < \($aim));" +
        " cpu huelet \($hc | r2) ms, floor \($fc | r2) ms, ratio \($hc / $fc | r2)"' "$work/$name.json"
}

compare code 2 300 "$huelet code 123456" "$bare_core"

"$make_images" "$work" || exit 1
convert "$work/screenshot.png" "$work/in.ppm"
compare save 1.3 60 "$huelet save --quality 90 $work/in.ppm $work/h.jpg" \
    "$cjpeg -quality 90 -outfile $work/t.jpg $work/in.ppm"
# A 1080p picture is coded in strips, each a restart interval: the bytes
# differ from cjpeg's by the restart markers, the pixels may not.
sizes="(sizes $(stat -c %s "$work/h.jpg") and $(stat -c %s "$work/t.jpg"))"
if cmp -s <("$djpeg" "$work/h.jpg") <("$djpeg" "$work/t.jpg"); then
    echo "save: decodes to the pixels of cjpeg's output $sizes"
else
    echo "save: decodes unlike cjpeg's output $sizes"
fi

if [ -n "${DISPLAY:-}" ]; then
    # The program in a folder of its own, with a home and runtime folder of its own.
    mkdir -p "$work/bin" "$work/home" "$work/run"
    chmod 700 "$work/run"
    copy_program "$huelet" "$work/bin"
    export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
    compare window 1.1 30 "bash $here/wait_mapped.sh Huelet $work/bin/huelet" \
        "bash $here/wait_mapped.sh BareDialog $bare_dialog"
else
    echo "window: skipped (no X display)"
fi
