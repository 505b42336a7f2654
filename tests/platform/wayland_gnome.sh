#!/usr/bin/env bash
# The portal route on GNOME: a private headless gnome-shell (a 1280x1024
# virtual monitor, an empty private system bus) with
# xdg-desktop-portal-gnome, the screenshot permission given beforehand in
# the portal's permission store, a full-screen window showing a wallpaper
# whose every pixel names its coordinates, input through mutter's
# RemoteDesktop. `capture full` equals GNOME Shell's own screenshot (below
# the "Screen Lock disabled" banner's 46 rows), `huelet pick` on the
# frozen picture prints the colour under the click at several points (the
# terminal's card beside it), the region area takes the region pixel for
# pixel, and no portal screenshot is left in the home folder. Prints the
# portal's timings. With "zoomer", the aimed zoomer instead
# (portal_desktop_zoomer.sh): GNOME's question to share the screen
# cancelled, the view from the portal's still pictures; then shared, the
# view live through the screen cast and PipeWire, following a change of the
# screen within a second. Skipped (exit 77) where gnome-shell, its portal or
# python3-dbus is missing.
# $1 huelet, $2 the source folder, $3 the wayland_test_window helper, $4 "zoomer".
set -u
huelet=$1
top=$2
test_window=$3
part=${4:-portal}
. "$top/scripts/lib/desktopsession.sh"
. "$top/tests/platform/coordinate_wallpaper.sh"
. "$top/tests/platform/portal_desktop_checks.sh"
. "$top/tests/platform/portal_desktop_zoomer.sh"
skip() { echo "SKIP: $*"; exit 77; }
status=0
fail() { echo "FAIL: $*" >&2; status=1; }
for tool in convert compare identify; do command -v $tool >/dev/null || skip "$tool is not installed"; done
/usr/bin/python3 -c 'import dbus, gi' 2>/dev/null || skip "python3-dbus or python3-gi is not installed"
ls /usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so >/dev/null 2>&1 || skip "qt6-wayland is not installed"

begin_desktop_test gnome

write_wallpaper

run() { desk_run env QT_QPA_PLATFORM=wayland "$@"; }
input="$top/tests/platform/mutter_input.py"
shell_shot() { desk_run /usr/bin/python3 "$input" shot "$1" 2>"$work/shot.err"; }
shot() { shell_shot "$1"; }
area_shot() { desk_run /usr/bin/python3 "$input" shot "$@" 2>"$work/shot.err"; }
screen_at() { area_shot "$work/out/now.png" "$1" "$2" 1 1 && device_at 0 0 "$work/out/now.png"; }
pointer() { echo "$1" >&"${INPUT[1]}"; read -r -t 10 line <&"${INPUT[0]}"; }

start_session() {
    local t0 n=0
    t0=$(date +%s%N)
    start_desktop gnome "$work" 2>"$work/start.err" || skip "gnome-shell cannot run here: $(cat "$work/start.err")"
    echo "gnome-shell and its portal started in $((($(date +%s%N) - t0) / 1000000)) ms"
    # The permission a user gives once ("Allow Applications to Take Screenshots?").
    desk_run gdbus call --session --dest org.freedesktop.impl.portal.PermissionStore \
        --object-path /org/freedesktop/impl/portal/PermissionStore \
        --method org.freedesktop.impl.portal.PermissionStore.SetPermission screenshot true screenshot '' "['yes']" \
        >/dev/null || skip "the portal's permission store takes no permission"
    desk_start wallpaper env QT_QPA_PLATFORM=wayland "$test_window" --wallpaper "$work/wall.png"
    wallpaper=${DESK_PIDS[-1]}
    until [ "$(screen_at 300 700)" = "$(expected_at 300 700)" ]; do
        n=$((n + 1)); [ $n -lt 30 ] || skip "the wallpaper window never showed: $(tail -n 3 "$DESK_DIR/wallpaper.log") $(tail -n 1 "$work/shot.err")"; sleep 0.2
    done
    coproc INPUT { desk_prefix; exec "${DESK_PREFIX[@]}" /usr/bin/python3 "$input"; }
    holder=$INPUT_PID
    read -r -t 15 line <&"${INPUT[0]}" && [ "$line" = ready ] || skip "mutter gave no remote desktop session"
}

start_session
if [ "$part" = zoomer ]; then
    . "$top/tests/platform/gnome_zoomer.sh"
    [ $status = 0 ] && echo ok
    exit $status
fi

# capture full: GNOME leaves the pointer out; its banner covers the top rows.
pointer "move 1000 900"
shell_shot "$work/out/shell-full.png"
t0=$(date +%s%N)
run "$huelet" capture full -o "$work/out/full.png" 2>"$work/capture.err" || fail "capture full: $(cat "$work/capture.err")"
echo "capture full through GNOME's portal: $((($(date +%s%N) - t0) / 1000000)) ms"
for f in shell-full full; do convert "$work/out/$f.png" -crop 1280x978+0+46 +repage "$work/out/$f-below.png"; done
differ=$(compare -metric AE "$work/out/shell-full-below.png" "$work/out/full-below.png" null: 2>&1)
[ "$differ" = 0 ] || fail "capture full on GNOME differs from GNOME Shell's screenshot in $differ pixels"

# pick: on the frozen picture, moved to the point, then a click.
# pick: once the frozen picture is up, the terminal's card (the magnifier
# and X/Y) shows beside the pointer: the shell's picture round the point
# differs from the wallpaper there. Then a click.
card_shown() {
    shell_shot "$work/out/pick-shot.png" || return 1
    local x=$(($1 > 150 ? $1 - 150 : 0)) y=$(($2 > 150 ? $2 - 150 : 0))
    convert "$work/out/pick-shot.png" -crop "300x300+$x+$y" +repage "$work/out/near.png"
    # The card's light grey round the magnifier, and the point itself as it was.
    [ "$(convert "$work/out/near.png" -depth 8 txt:- | grep -c ' #F0F0F0')" -gt 500 ] &&
        [ "$(device_at "$1" "$2" "$work/out/pick-shot.png")" = "$(expected_at "$1" "$2")" ]
}
pick_at() {
    local n=0
    pointer "move 1000 900"
    run "$huelet" pick --style hex >"$work/pick.out" 2>"$work/pick.err" &
    local pid=$!
    until ! kill -0 $pid 2>/dev/null; do
        pointer "move $(($1 + 5)) $(($2 + 5))"
        pointer "move $1 $2"
        card_shown "$1" "$2" && break
        n=$((n + 1)); [ $n -lt 15 ] || { fail "the terminal pick's card never showed on GNOME"; break; }
    done
    cp "$work/out/pick-shot.png" "$work/out/gnome-pick-$1-$2.png" 2>/dev/null
    n=0
    while kill -0 $pid 2>/dev/null && [ $n -lt 10 ]; do
        pointer press
        pointer release
        sleep 0.5
        n=$((n + 1))
    done
    kill $pid 2>/dev/null
    wait $pid || { fail "pick at $1,$2 on GNOME: status $? $(cat "$work/pick.err")"; return; }
    cat "$work/pick.out"
}
check_picks GNOME "300 700" "1 50" "1200 60" "257 303"
check_region GNOME
check_no_screenshots GNOME

[ $status = 0 ] && echo ok
exit $status
