# The wallpaper the Wayland tests show, whose every pixel names its
# coordinates (red x % 256, green y % 256, blue x / 256 + 16 * (y / 256)),
# and what a picture of it holds. Sourced with $work set.

# Writes it, 1280x1024, as $work/wall.png (readable by the session's user);
# as a PPM first, by awk (fast).
write_wallpaper() {
    LC_ALL=C awk 'BEGIN { printf "P6\n1280 1024\n255\n"
        for (y = 0; y < 1024; y++) { line = ""
            for (x = 0; x < 1280; x++) line = line sprintf("%c%c%c", x % 256, y % 256, int(x / 256) + 16 * int(y / 256))
            printf "%s", line } }' >"$work/wall.ppm"
    convert "$work/wall.ppm" "$work/wall.png" && chmod 0644 "$work/wall.png"
}

# expected_at X Y: the wallpaper's colour there, #RRGGBB.
expected_at() { printf '#%02X%02X%02X' $(($1 % 256)) $(($2 % 256)) $(($1 / 256 + 16 * ($2 / 256))); }
# device_at X Y FILE: the colour of the picture FILE there.
device_at() { convert "$3" -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}' | head -n1; }

# zoomer_view X Y FILE: the view the zoomer (200x150 as it opens) shows
# round device point X Y at 4x, as the wallpaper gives it, written as FILE:
# the source is the view's size / 4 round the point, kept on the screen;
# view pixel (x, y) shows source pixel (x * sw / 200, y * sh / 150).
zoomer_view() {
    local x=$1 y=$2 w=200 h=150 sw=50 sh=37
    local sx=$((x - (sw >> 1))) sy=$((y - (sh >> 1)))
    [ $sx -ge 0 ] || sx=0; [ $sy -ge 0 ] || sy=0
    [ $((sx + sw)) -le 1280 ] || sx=$((1280 - sw)); [ $((sy + sh)) -le 1024 ] || sy=$((1024 - sh))
    LC_ALL=C awk -v W=$w -v H=$h -v SW=$sw -v SH=$sh -v SX=$sx -v SY=$sy 'BEGIN {
        printf "P6\n%d %d\n255\n", W, H
        for (j = 0; j < H; j++) { py = SY + int(j * SH / H); line = ""
            for (i = 0; i < W; i++) { px = SX + int(i * SW / W)
                line = line sprintf("%c%c%c", px % 256, py % 256, int(px / 256) + 16 * int(py / 256)) }
            printf "%s", line } }' >"$work/zoomer-view.ppm"
    convert "$work/zoomer-view.ppm" "$3"
}
