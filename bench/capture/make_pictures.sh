#!/usr/bin/env bash
# Makes the pictures the save benchmark times, the kinds users save, each by
# the programs that make such pictures rather than by formula:
#   desktop.ppm  1920x1080  a real desktop on Xvfb (openbox, a file manager
#                           desktop with icons, file manager windows full of
#                           names, huelet's own window), read with `import`
#   text.ppm     1920x1080  a dark terminal page of anti-aliased source text
#                           (FreeType through ImageMagick)
#   photo.ppm    3840x2160  a noisy photo-like picture: fractal plasma,
#                           softened as a lens would, with sensor grain
#   make_pictures.sh OUTDIR [HUELET]
# HUELET, when given, is started on the desktop as a user would see it.
set -u
out=$1
huelet=${2:-}
convert=${CONVERT:-convert}
mkdir -p "$out"
work=$(mktemp -d /tmp/huelet-pictures.XXXXXX)
pids=()
cleanup() {
    local k
    for ((k = ${#pids[@]} - 1; k >= 0; k--)); do kill "${pids[k]}" 2>/dev/null; wait "${pids[k]}" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
top=$(cd "$(dirname "$0")/../.." && pwd)

# --- the terminal page: the project's own sources, as `cat` shows them ---
# One light grey on the dark ground, the prompt lines in bold, as a plain
# terminal shows them (one colour anti-aliased: under 256 colours).
{
    for f in "$top"/image/PngBands.cpp "$top"/image/PngFilter.cpp; do
        echo "PROMPT$ cat ${f#"$top"/}"
        expand -t 4 "$f"
    done
} | head -n 68 >"$work/page.txt"
draw=()
y=16
while IFS= read -r line; do
    line=${line//%/%%}  # -annotate reads % as the start of an escape
    if [[ $line == PROMPT* ]]; then
        draw+=(-font DejaVu-Sans-Mono-Bold -annotate "+6+$y" "user@desk:~/huelet${line#PROMPT}" -font DejaVu-Sans-Mono)
    else
        draw+=(-annotate "+6+$y" "$line")
    fi
    y=$((y + 16))
done <"$work/page.txt"
"$convert" -size 1920x1080 xc:'#2e3436' -font DejaVu-Sans-Mono -pointsize 13 -fill '#d3d7cf' "${draw[@]}" \
    -depth 8 "$out/text.ppm" || exit 1

# --- the photo-like picture: seeded, so every run times the same picture ---
"$convert" -seed 23 -size 3840x2160 plasma:fractal -blur 0x2 -attenuate 0.6 +noise Gaussian -depth 8 \
    "$out/photo.ppm" || exit 1

# --- the desktop: real programs on a 1920x1080 screen ---
: >"$work/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1920x1080x24 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
mkdir -p "$work/home/.config" "$work/run" "$work/home/Desktop"
chmod 700 "$work/run"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
# Desktop icons: a few documents and folders, as desktops have.
for name in Notes.txt Report.pdf Budget.ods Photos Projects screenshot.png README.md; do
    case $name in *.*) cp "$top/README.md" "$work/home/Desktop/$name" ;; *) mkdir -p "$work/home/Desktop/$name" ;; esac
done
openbox --sm-disable >/dev/null 2>&1 &
pids+=($!)
sleep 1
pcmanfm --desktop >/dev/null 2>&1 &
pids+=($!)
sleep 2
# A soft blue wallpaper, as desktops ship.
"$convert" -seed 7 -size 1920x1080 plasma:'#3465a4-#0b2545' -blur 0x6 "$work/wallpaper.png" &&
    pcmanfm --set-wallpaper="$work/wallpaper.png" --wallpaper-mode=stretch >/dev/null 2>&1
sleep 1
pcmanfm --new-win /usr/share/doc >/dev/null 2>&1 &
pids+=($!)
sleep 2
caja --no-desktop --browser "$top" >/dev/null 2>&1 &
pids+=($!)
sleep 3
if [ -n "$huelet" ]; then
    "$huelet" >/dev/null 2>&1 &
    pids+=($!)
    sleep 3
fi
# Spread the windows out so that each shows something and they overlap a little.
x=60
for id in $(xdotool search --onlyvisible --class 'pcmanfm|caja|Huelet' 2>/dev/null); do
    xdotool windowmove "$id" "$x" $((x / 2 + 40)) 2>/dev/null
    x=$((x + 420))
done
sleep 2
import -window root -depth 8 "$out/desktop.ppm" || exit 1
