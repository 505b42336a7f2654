#!/usr/bin/env bash
# The command line starts lean: the `huelet` front needs no Qt, X11 or Qt
# Network at all, `code` loads none of them, `save` and `quantize` load no Qt
# library at all (their readers and writers stand on the codec libraries
# alone; a PPM to JPEG on libjpeg alone), nor does `capture full -o FILE.png`
# on X11; the desktop module, there for the rest, needs no Qt Network. $1 is
# the huelet binary.
set -u
huelet=$1
source "$(dirname "$0")/../support/program_session.sh" lean

needed=$(readelf -d "$huelet" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
for lib in libQt6Core libQt6Gui libQt6Widgets libQt6Network libX11; do
    grep -q "^$lib\." <<<"$needed" && fail "the front needs $lib"
done

# loaded CMD...: the shared objects the run of CMD opened, one a line.
loaded() { LD_DEBUG=files "$@" 2>&1 >/dev/null | sed -n 's/.*file=\([^ ]*\) \[0\];  needed by.*/\1/p; s/.*file=\([^ ]*\) \[0\];  dynamically loaded by.*/\1/p'; }

"$huelet" code 123456 >/dev/null || fail "code failed"
libs=$(loaded "$huelet" code 123456)
grep -E 'libQt6|libX11|libhuelet' <<<"$libs" && fail "code loaded the above"

printf 'P6\n2 2\n255\n\x10\x20\x30\x40\x50\x60\x70\x80\x90\xa0\xb0\xc0' >"$work/in.ppm"
# The front and the modules without Qt carry the C++ runtime inside them
# (a sanitizer's runtime may still load the shared one).
for file in "$huelet" "$(dirname "$huelet")"/libhuelet_{jpeg,image,grab}.so; do
    readelf -d "$file" | grep -q 'NEEDED.*\[libstdc++' && fail "$(basename "$file") needs libstdc++"
done

# A PPM file to JPEG: the JPEG module, libjpeg and no other codec library.
libs=$(loaded "$huelet" save --quality 90 "$work/in.ppm" "$work/out.jpg")
[ -s "$work/out.jpg" ] || fail "save wrote nothing"
grep -q 'libhuelet_jpeg' <<<"$libs" || fail "a JPEG save of a PPM did not load the JPEG module"
grep -E 'libQt6|libX11|libhuelet_desktop|libhuelet_image|libspng|libgif|libz\.|libdeflate' <<<"$libs" &&
    fail "a JPEG save of a PPM loaded the above"
libs=$(loaded "$huelet" save "$work/in.ppm" "$work/out.png")
[ -s "$work/out.png" ] || fail "save wrote no PNG"
grep -q 'libhuelet_image' <<<"$libs" || fail "a PNG save did not load the image module"
grep -E 'libQt6|libX11|libhuelet_desktop|libhuelet_jpeg' <<<"$libs" && fail "a PNG save loaded the above"
# Any other input to JPEG: the JPEG module hands it to the image module,
# which writes the same file the PPM made.
libs=$(loaded "$huelet" save --quality 90 "$work/out.png" "$work/again.jpg")
grep -q 'libhuelet_image' <<<"$libs" || fail "a JPEG save of a PNG did not reach the image module"
cmp -s "$work/out.jpg" "$work/again.jpg" || fail "a JPEG save of a PNG differs from the PPM's"
libs=$(loaded "$huelet" quantize "$work/in.ppm")
grep -E 'libQt6|libX11|libhuelet_desktop' <<<"$libs" && fail "quantize loaded the above"

# history reads and writes the settings file: QtCore, nothing of QtGui or X11.
libs=$(HOME=$work XDG_CONFIG_HOME=$work loaded "$huelet" history)
grep -q 'libhuelet_history' <<<"$libs" || fail "history did not load the history module"
grep -E 'libQt6Gui|libQt6Widgets|libX11|libhuelet_desktop|libhuelet_image' <<<"$libs" && fail "history loaded the above"

# A whole-screen capture to PNG on plain X11 needs no Qt either: the grab
# module reads the screen with Xlib and writes it with the image writers.
if [ -n "${DISPLAY:-}" ] && xprop -root >/dev/null 2>&1; then
    libs=$(QT_QPA_PLATFORM=xcb loaded env -u WAYLAND_DISPLAY "$huelet" capture full -o "$work/screen.png")
    [ -s "$work/screen.png" ] || fail "capture full -o wrote nothing"
    grep -q 'libhuelet_grab' <<<"$libs" || fail "capture full -o did not load the grab module"
    grep -E 'libQt6|libhuelet_desktop' <<<"$libs" && fail "capture full -o loaded the above"
fi

# The desktop module speaks to a running instance over a plain socket.
module=$(dirname "$huelet")/libhuelet_desktop.so
readelf -d "$module" | grep -q 'libQt6Network' && fail "the desktop module needs Qt Network"

# Usage lists every command and every style name from the one table.
usage=$("$huelet" --help)
styles="rgb|c|delphi|hsi|cmy|hex|all|css|hsl|hwb|lab|lch|oklab|oklch"
for want in "huelet code [--style $styles[,...]] [--format TEMPLATE] COLOR...|-" \
    "huelet pick [--average N] [--style $styles[,...]] [--format TEMPLATE]" "huelet contrast FG BG" "huelet save " \
    "huelet quantize INPUT"; do
    grep -qF -- "$want" <<<"$usage" || fail "usage lacks '$want'"
done

[ $status = 0 ] && echo "lean start: all checks passed"
exit $status
