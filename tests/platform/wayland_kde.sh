#!/usr/bin/env bash
# The portal route on KDE Plasma: a private headless KWin (its virtual
# backend, 1280x1024) with xdg-desktop-portal-kde, a full-screen window
# showing a wallpaper whose every pixel names its coordinates (red x % 256,
# green y % 256, blue x / 256 + 16 * (y / 256)), input through KWin's
# fake-input protocol. `capture full` equals KWin's own screenshot (but for
# the pointer, which KDE's portal draws in and which stands in the corner),
# `huelet pick` on the frozen picture prints the colour under the click at
# several points, and at output scale 2 the device pixel under it; the
# region area takes the region pixel for pixel; the portal's screenshot
# files are gone from ~/Pictures afterwards. Prints the portal's timings.
# With "zoomer", the aimed zoomer instead (portal_desktop_zoomer.sh): KDE's
# question to share the screen cancelled (KWin's virtual output casts no
# frames), its view from the portal's still pictures at two points.
# Skipped (exit 77) where KWin, its portal or python3-dbus is missing.
# $1 huelet, $2 the source folder, $3 the wayland_test_window helper,
# $4 the kwin_fake_input helper ("none" where it was not built), $5 "zoomer".
set -u
huelet=$1
top=$2
test_window=$3
fake_input=$4
part=${5:-portal}
. "$top/scripts/lib/desktopsession.sh"
. "$top/tests/platform/coordinate_wallpaper.sh"
. "$top/tests/platform/portal_desktop_checks.sh"
. "$top/tests/platform/portal_desktop_zoomer.sh"
skip() { echo "SKIP: $*"; exit 77; }
status=0
fail() { echo "FAIL: $*" >&2; status=1; }
[ -x "$fake_input" ] || skip "kwin_fake_input was not built (plasma-wayland-protocols is not installed)"
for tool in convert compare identify; do command -v $tool >/dev/null || skip "$tool is not installed"; done
/usr/bin/python3 -c 'import dbus' 2>/dev/null || skip "python3-dbus is not installed"
ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 || skip "qt6-wayland is not installed"

begin_desktop_test kde

write_wallpaper

# KWin grants its fake input to the program whose desktop file names it.
grant() {
    mkdir -p "$work/home/.local/share/applications"
    printf '[Desktop Entry]\nType=Application\nName=%s\nExec=%s\nNoDisplay=true\n%s\n' "$1" "$2" "$3" \
        >"$work/home/.local/share/applications/$1.desktop"
}
grant huelet-test-input "$fake_input" "X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input"

run() { desk_run env QT_QPA_PLATFORM=wayland "$@"; }
kwin_shot() { desk_run /usr/bin/python3 "$top/tests/platform/kwin_screenshot.py" "$work/out/kwin.ppm" 2>"$work/shot.err" &&
                  convert "$work/out/kwin.ppm" "$1"; }
shot() { kwin_shot "$1"; }
area_shot() { desk_run /usr/bin/python3 "$top/tests/platform/kwin_screenshot.py" "$work/out/area.ppm" "${@:2}" 2>"$work/shot.err" &&
                  convert "$work/out/area.ppm" "$1"; }
# The device pixel X Y, of the layout pixel holding it at scale $3 (1 when not given).
screen_at() {
    local s=${3:-1}
    desk_run /usr/bin/python3 "$top/tests/platform/kwin_screenshot.py" "$work/out/at.ppm" $(($1 / s)) $(($2 / s)) 1 1 2>"$work/shot.err" &&
        device_at $(($1 % s)) $(($2 % s)) "$work/out/at.ppm"
}
pointer() { echo "$1" >&"${INPUT[1]}"; read -r -t 10 line <&"${INPUT[0]}"; }

# The session with the wallpaper window and the input helper; $1 the scale.
start_session() {
    local t0 n=0
    t0=$(date +%s%N)
    KWIN_SCALE=$1 start_desktop kde "$work" 2>"$work/start.err" || skip "KWin cannot run here: $(cat "$work/start.err")"
    echo "KWin and its portal at scale $1 started in $((($(date +%s%N) - t0) / 1000000)) ms"
    desk_start wallpaper env QT_QPA_PLATFORM=wayland "$test_window" --wallpaper "$work/wall.png"
    until [ "$(screen_at 300 700 "$1")" = "$(expected_at 300 700)" ]; do
        n=$((n + 1)); [ $n -lt 30 ] || skip "the wallpaper window never showed: $(tail -n 3 "$DESK_DIR/wallpaper.log") $(tail -n 1 "$work/shot.err") $(tail -n 2 "$DESK_DIR/sycoca.log")"; sleep 0.2
    done
    coproc INPUT { desk_prefix; exec "${DESK_PREFIX[@]}" "$fake_input"; }
    holder=$INPUT_PID
    read -r -t 10 line <&"${INPUT[0]}" && [ "$line" = ready ] || skip "KWin refused fake input"
}

start_session 1
if [ "$part" = zoomer ]; then
    # KDE's question to share the screen takes Esc as its Cancel.
    answer_cast_dialog() {
        local n=0
        while wide_window_up; do
            pointer "key 1"
            n=$((n + 1)); [ $n -lt 20 ] || { fail "KDE's question to share the screen never went"; return 1; }; sleep 0.3
        done
    }
    zoomer_close="181 -20" banner=
    start_main_window || exit 1
    open_zoomer cancel || exit 1
    aim_zoomer 201 803
    aim_zoomer 1100 130
    grep -q "no live view (the desktop did not allow a screen cast)" "$work/gui.log" ||
        fail "the zoomer did not say why its view is not live: $(cat "$work/gui.log")"
    close_zoomer
    stop_main_window
    check_no_screenshots KDE
    [ $status = 0 ] && echo ok
    exit $status
fi

# capture full: the pointer stands in the bottom-right corner, where KDE's
# portal draws it; the rest equals KWin's picture.
pointer "move 1279 1023"
kwin_shot "$work/out/kwin-full.png"
t0=$(date +%s%N)
run "$huelet" capture full -o "$work/out/full.png" 2>"$work/capture.err" || fail "capture full: $(cat "$work/capture.err")"
echo "capture full through KDE's portal: $((($(date +%s%N) - t0) / 1000000)) ms"
for f in kwin-full full; do convert "$work/out/$f.png" -fill black -draw 'rectangle 1240,984 1279,1023' "$work/out/$f-masked.png"; done
differ=$(compare -metric AE "$work/out/kwin-full-masked.png" "$work/out/full-masked.png" null: 2>&1)
[ "$differ" = 0 ] || fail "capture full on KDE differs from KWin's screenshot in $differ pixels"

# pick: on the frozen picture, moved to the point, then a click.
# The frozen picture is up once KWin's picture (which leaves the live
# pointer out) shows the pointer that KDE's portal drew in where it stood:
# at $park (layout pixels, $scale device pixels each).
park="1000 900" scale=1
frozen_shown() {
    set -- $park
    local x=$(($1 * scale + 2 * scale)) y=$(($2 * scale + 4 * scale))
    [ "$(screen_at $x $y $scale)" != "$(expected_at $x $y)" ]
}
pick_at() {
    local n=0
    pointer "move $park"
    run "$huelet" pick --style hex >"$work/pick.out" 2>"$work/pick.err" &
    local pid=$!
    until frozen_shown || ! kill -0 $pid 2>/dev/null; do n=$((n + 1)); [ $n -lt 30 ] || break; sleep 0.2; done
    [ $n -lt 30 ] || fail "the frozen picture never showed the pointer KDE's portal draws in"
    n=0
    while kill -0 $pid 2>/dev/null && [ $n -lt 10 ]; do
        pointer "move $(awk "BEGIN { print $1 + 5 }") $(awk "BEGIN { print $2 + 5 }")"
        pointer "move $1 $2"
        pointer press
        pointer release
        sleep 0.5
        n=$((n + 1))
    done
    kill $pid 2>/dev/null
    wait $pid || { fail "pick at $1,$2 on KDE: status $? $(cat "$work/pick.err")"; return; }
    cat "$work/pick.out"
}
check_picks KDE "300 700" "1 1" "1200 20" "257 3"
check_region KDE
check_no_screenshots KDE

# At scale 2: a pick reads the device pixel under the pointer (KWin hands
# the pointer to windows on whole layout pixels: even device pixels).
kill "$holder"; wait "$holder" 2>/dev/null; holder=
stop_desktop
start_session 2
park="500 400" scale=2
for point in "301 201" "0 0" "639 511"; do
    set -- $point
    dx=$(awk "BEGIN { print int($1 * 2) }") dy=$(awk "BEGIN { print int($2 * 2) }")
    got=$(pick_at "$1" "$2")
    [ "$got" = "$(expected_at "$dx" "$dy")" ] || fail "pick at $1,$2 (scale 2) on KDE: '$got', device $dx,$dy has $(expected_at "$dx" "$dy")"
done

[ $status = 0 ] && echo ok
exit $status
