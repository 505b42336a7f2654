#!/usr/bin/env bash
# Makes the PNG corpus the speed table saves: several pictures of each kind
# users save, of varied sizes, as raw PPM (KIND-NAME.ppm):
#   gradient  smooth synthetic gradients: linear, radial, at an angle, a
#             toolkit title bar stretched to a screen, a dithered-free sweep
#   pixelart  small pictures enlarged in blocks (nearest neighbour)
#   flat      toolkit screens: panels, borders, a few colours, labels
#   noise     random colour, grey and half-noise pictures
#   desktop   the real desktop of make_pictures.sh, and photo wallpapers
#             with flat windows drawn over them
#   text      terminal and document pages of anti-aliased text
#   photo     photographs from the installed wallpaper packages (mate-
#             backgrounds), at their own sizes and scaled to 4K
#   make_corpus.sh OUTDIR [HUELET]
# Needs ImageMagick; photos are taken from /usr/share/backgrounds (PHOTOS
# names another folder of .jpg photographs) and are skipped when none are
# there. HUELET is passed to make_pictures.sh for its desktop.
set -u
out=$1
huelet=${2:-}
convert=${CONVERT:-$(command -v /usr/bin/convert convert | head -n1)}
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
photos=${PHOTOS:-/usr/share/backgrounds}
mkdir -p "$out"
make() {  # NAME ARGS...: the picture from convert's arguments, 8 bits a sample
    local name=$1
    shift
    [ -f "$out/$name.ppm" ] || "$convert" "$@" -depth 8 "ppm:$out/$name.ppm" || echo "cannot make $name" >&2
}

# --- smooth gradients ---
make gradient-vertical -size 1280x1024 gradient:'#1e3c72-#2a5298'
make gradient-radial -size 1920x1080 radial-gradient:'#fdfdfd-#3465a4'
make gradient-angle -size 2560x1440 -define gradient:angle=30 gradient:'#ff7e5f-#feb47b'
make gradient-sweep -size 1366x768 -define gradient:direction=east gradient:'#000000-#ffffff'
make gradient-titlebar -size 1920x1200 gradient:'#6a9fd4-#2b5797' -resize '1920x40!' \
    \( -size 1920x1160 gradient:'#f6f6f6-#d8d8d8' \) -append

# --- pixel art: small pictures, every pixel a block ---
make pixelart-rose rose: -sample 2600%
make pixelart-logo logo: -sample 96x72 -sample 2000%
make pixelart-wizard wizard: -sample 60x80 -sample 1200%
make pixelart-granite granite: -sample 800%

# --- flat toolkit screens ---
# flat SIZE NAME GROUND PANEL BORDER ACCENT: a window of panels and labels
flat() {
    local w=${1%x*} h=${1#*x}
    local draw=(-fill "$4" -stroke "$5" -draw "rectangle 0,0 $((w - 1)),33"
        -draw "rectangle 0,34 259,$((h - 1))" -draw "rectangle 270,44 $((w - 11)),$((h / 2))"
        -draw "rectangle 270,$((h / 2 + 10)) $((w / 2)),$((h - 31))" -fill "$6" -stroke none
        -draw "rectangle $((w - 230)),$((h - 28)) $((w - 130)),$((h - 6))"
        -draw "rectangle $((w - 120)),$((h - 28)) $((w - 20)),$((h - 6))" -fill '#202020'
        -font DejaVu-Sans -pointsize 12)
    local y
    for ((y = 60; y < h - 40; y += 24)); do
        draw+=(-annotate "+14+$y" "Item $((y / 24)) of the list")
    done
    for ((y = 70; y < h / 2 - 10; y += 22)); do
        draw+=(-annotate "+284+$y" "Name_$y.txt      12.$((y % 97)) kB      Document")
    done
    draw+=(-fill white -annotate "+$((w - 210))+$((h - 12))" "Cancel" -annotate "+$((w - 100))+$((h - 12))" "OK")
    make "flat-$2" -size "$1" xc:"$3" "${draw[@]}"
}
flat 1920x1080 light '#efefef' '#fafafa' '#c8c8c8' '#3584e4'
flat 1280x800 dark '#2b2b2b' '#353535' '#1c1c1c' '#e95420'
flat 2560x1440 grey '#dcdcdc' '#e8e8e8' '#a0a0a0' '#5a8f29'

# --- noise ---
make noise-colour -seed 3 -size 1280x1024 xc: +noise Random
make noise-grey -seed 4 -size 1920x1080 xc: +noise Random -colorspace Gray
make noise-half -seed 5 -size 1600x900 xc:'#406080' \( -size 800x900 xc: +noise Random \) -composite

# --- desktops ---
if [ ! -f "$out/desktop-real.ppm" ]; then
    CONVERT=$convert bash "$here/make_pictures.sh" "$out/made" "$huelet" &&
        mv "$out/made/desktop.ppm" "$out/desktop-real.ppm" && mv "$out/made/text.ppm" "$out/text-terminal.ppm" &&
        mv "$out/made/photo.ppm" "$out/photo-plasma.ppm"
    rm -rf "$out/made"
fi
# desktop NAME SIZE WALLPAPER: the wallpaper filled to SIZE, a panel and two flat windows
desktop() {
    local w=${2%x*} h=${2#*x}
    [ -f "$3" ] || return 0
    make "desktop-$1" "$3" -resize "$2^" -gravity center -extent "$2" -gravity northwest \
        -fill '#303030' -draw "rectangle 0,0 $((w - 1)),27" \
        -fill '#f4f4f4' -stroke '#b0b0b0' -draw "rectangle 120,90 $((w / 2)),$((h / 2 + 80))" \
        -draw "rectangle $((w / 3)),$((h / 3)) $((w - 150)),$((h - 120))" -stroke none \
        -fill '#222222' -font DejaVu-Sans -pointsize 13 \
        -annotate +140+120 'Documents   Music   Pictures   Videos   Downloads' \
        -annotate "+$((w / 3 + 20))+$((h / 3 + 30))" 'huelet 2.0 - a colour toolbox for the desktop' \
        -fill white -annotate "+$((w - 70))+19" '12:34'
}
desktop garden 2560x1440 "$photos/mate/nature/Garden.jpg"
desktop art 1920x1080 "$photos/rhythm.jpg"
desktop 4k 3840x2160 "$photos/mate/nature/TwoWings.jpg"

# --- text pages ---
# page NAME SIZE GROUND INK FONT POINTS: the project's README as a page
page() {
    local w=${2%x*} h=${2#*x} step=$(($6 + 6)) y draw=()
    y=$step
    while IFS= read -r line && ((y < h)); do
        line=${line//%/%%}
        draw+=(-annotate "+24+$y" "${line:0:$((w / ($6 - 3)))}")
        y=$((y + step))
    done <"$top/README.md"
    make "text-$1" -size "$2" xc:"$3" -fill "$4" -font "$5" -pointsize "$6" "${draw[@]}"
}
page document 1280x1024 white '#111111' DejaVu-Serif 12
page wide 3840x2160 '#fdf6e3' '#586e75' DejaVu-Sans 18

# --- photographs ---
photo() {  # NAME FILE [SIZE]
    [ -f "$2" ] || return 0
    if [ -n "${3:-}" ]; then make "photo-$1" "$2" -resize "$3^" -gravity center -extent "$3"; else make "photo-$1" "$2"; fi
}
photo dune "$photos/mate/nature/Dune.jpg"
photo storm "$photos/mate/nature/Storm.jpg"
photo meadow "$photos/mate/nature/GreenMeadow.jpg"
photo ladybird "$photos/mate/nature/LadyBird.jpg"
photo elephants "$photos/mate/abstract/Elephants_3840x2160.jpg"
photo flower4k "$photos/mate/nature/YellowFlower.jpg" 3840x2160
ls "$out"/*.ppm >/dev/null
