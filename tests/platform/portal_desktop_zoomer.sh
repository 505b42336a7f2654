# The aimed zoomer on a desktop of the portal route (KDE Plasma, GNOME), for
# their tests: the program's window, its capture panel's Zoomer button, the
# desktop's question whether to share the screen, the aim over the frozen
# picture, the view compared with the wallpaper round the point, and no
# portal screenshot left once the zoomer is closed. Sourced after the test
# has defined pointer, fail, expected_at, zoomer_view, shot FILE (the
# compositor's picture of the whole screen), area_shot FILE X Y W H,
# screen_at X Y and answer_cast_dialog share|cancel, and set huelet, top,
# work and DESK_HOME; $zoomer_close ("DX DY") is where the zoomer's close
# button lies from its view's corner, $banner an area of the screen a
# notice of the desktop may cover ("" for none).

# The program's main window's client area "X Y" once it shows and stands
# still: found by its pixels' blue (above 100; the wallpaper's stays at 52
# or below, and a shadow only darkens it) round a client area of 235x308,
# with frame borders as wide on the left, the right and the bottom.
main_window_at() {
    local n=0 box= last=
    while [ $n -lt 50 ]; do
        shot "$work/out/main.png" || return 1
        box=$(convert "$work/out/main.png" -channel B -separate +channel -threshold 39% \
                  ${banner:+-fill black -draw "rectangle $banner"} -format '%@' info: 2>/dev/null)
        [ "$box" = "$last" ] && [ "${box%%x*}" -ge 235 ] && [ "${box%%x*}" -lt 400 ] && break
        last=$box n=$((n + 1)); sleep 0.2
    done
    [ $n -lt 50 ] || return 1
    local w=${box%%x*} rest=${box#*x}
    local h=${rest%%+*} x=${rest#*+}
    local y=${x#*+}
    x=${x%%+*}
    local border=$(((w - 235) / 2))
    echo "$((x + border)) $((y + h - 308 - border))"
}

# Whether a window as wide as the desktops' screen-sharing questions (500
# pixels or more) is up beside the program's.
# The box of what it found is left in $asking_box.
wide_window_up() {
    shot "$work/out/asking.png" || return 1
    asking_box=$(convert "$work/out/asking.png" -channel B -separate +channel -threshold 39% \
                     ${banner:+-fill black -draw "rectangle $banner"} -format '%@' info: 2>/dev/null)
    [ "${asking_box%%x*}" -ge 400 ]
}
# Whether that window stands where it stood at the last look (a window
# still moving into place may look wide for a moment).
question_stands() {
    local before=${asking_box:-}
    wide_window_up && [ "$asking_box" = "$before" ]
}

click() {
    pointer "move $(($1 + 4)) $(($2 + 4))"
    pointer "move $1 $2"
    pointer press
    pointer release
}

# The zoomer's view "X Y" while it shows its hint, the pointer away from it
# (over it the zoomer's menu bar covers its top).
# Looks $1 times (50 when not given).
zoomer_view_at() {
    local n=0 at=
    pointer "move 1270 1014"
    while [ $n -lt "${1:-50}" ]; do
        shot "$work/out/hint.png" && convert "$work/out/hint.png" "$work/hint.ppm" &&
            at=$(/usr/bin/python3 "$top/tests/platform/black_rectangle.py" "$work/hint.ppm" 200 150)
        [ -n "$at" ] && break
        n=$((n + 1)); sleep 0.2
    done
    echo "$at"
}

# Whether the panel below the toolbar (225x200 at 2,83 of the window's
# client area, under its menu bar) differs from the colour panel of
# $work/out/client.png in more than 1000 pixels. Only the panel counts: the
# toolbar's buttons light up under the pointer whether a click took or not.
capture_panel_shows() {
    local panel=225x200+2+83
    area_shot "$work/out/panel.png" "$cx" "$cy" 235 308 &&
        [ "$(compare -metric AE "$work/out/client.png[$panel]" "$work/out/panel.png[$panel]" null: 2>&1)" -gt 1000 ]
}

# Opens the zoomer from the capture panel and answers the desktop's question
# to share the screen with $1 (share or cancel); sets vx vy, the view's corner.
# A click on a window that is not active may only activate it: the toolbar's
# Capture is clicked again until its panel shows.
open_zoomer() {
    local n=0 m
    until capture_panel_shows; do
        [ $n -lt 5 ] || { fail "the capture panel never showed"; return 1; }
        click $((cx + 87)) $((cy + 49))
        m=0
        until capture_panel_shows || [ $m -ge 10 ]; do m=$((m + 1)); sleep 0.2; done
        n=$((n + 1))
    done
    click $((cx + 40)) $((cy + 212))
    # The zoomer's view shows, then the desktop asks whether to share the
    # screen; on a loaded machine the question may come before the view is
    # drawn and cover it.
    local view
    n=0 asking_box=
    until view=$(zoomer_view_at 1) && [ -n "$view" ]; do
        question_stands && break
        n=$((n + 1)); [ $n -lt 50 ] || { fail "no zoomer opened: $(cat "$work/gui.log")"; return 1; }
    done
    n=0
    until question_stands; do
        n=$((n + 1)); [ $n -lt 40 ] || { fail "the desktop never asked to share the screen"; return 1; }; sleep 0.2
    done
    shot "$work/out/zoomer-asking-$1.png"
    answer_cast_dialog "$1" || return 1
    view=$(zoomer_view_at)
    [ -n "$view" ] || { fail "the zoomer's view is gone after the question: $(cat "$work/gui.log")"; return 1; }
    set -- $view
    vx=$1 vy=$2
    echo "the zoomer's view at $vx,$vy, the main window's client area at $cx,$cy"
}

# Aims the zoomer at X Y: a click on its view, moves over the frozen picture
# until its magnifier shows the wallpaper there, a click; then the view must
# show the wallpaper round the point. The magnifier (5x, 20 pixels right of
# and below the pointer) is read 6 pixels up and left of the point: KDE's
# portal draws the pointer into its picture where it stood, and it may stand
# on the point already, its arrow down and right of it.
aim_zoomer() {
    local x=$1 y=$2 n=0 differ
    click $((vx + 100)) $((vy + 75))
    while :; do
        pointer "move $((x + 30)) $((y - 20))"
        pointer "move $x $y"
        [ "$(screen_at $((x + 52)) $((y + 52)))" = "$(expected_at $((x - 6)) $((y - 6)))" ] && break
        n=$((n + 1))
        [ $n -lt 40 ] || {
            shot "$work/out/aiming-$x-$y.png"
            fail "the frozen picture never showed its magnifier at $x,$y: $(cat "$work/gui.log")"
            return 1
        }
        # A click that only gave the zoomer the focus aims nothing.
        [ $((n % 10)) != 0 ] || click $((vx + 100)) $((vy + 75))
    done
    pointer press
    pointer release
    pointer "move 1270 1014"
    zoomer_view "$x" "$y" "$work/out/zoomer-$x-$y-expected.png"
    n=0
    while :; do
        area_shot "$work/out/zoomer-$x-$y.png" "$vx" "$vy" 200 150
        differ=$(compare -metric AE "$work/out/zoomer-$x-$y-expected.png" "$work/out/zoomer-$x-$y.png" null: 2>&1)
        [ "$differ" = 0 ] && { last_view=$work/out/zoomer-$x-$y.png; return 0; }
        n=$((n + 1)); [ $n -lt 25 ] || break; sleep 0.2
    done
    fail "the zoomer aimed at $x,$y differs from the wallpaper round it in $differ pixels"
}

last_view=/dev/null
# Closes the zoomer by its close button (its view's place no longer shows
# what it showed last), then gives the screenshot it may still have been
# reading two seconds to go.
close_zoomer() {
    local n=0
    set -- $zoomer_close
    click $((vx + $1)) $((vy + $2))
    until area_shot "$work/out/closed.png" "$vx" "$vy" 200 150 &&
        [ "$(compare -metric AE "$last_view" "$work/out/closed.png" null: 2>&1)" != 0 ]; do
        n=$((n + 1)); [ $n -lt 50 ] || { fail "the zoomer did not close"; return 1; }; sleep 0.1
    done
    n=0
    while [ -n "$(find "$DESK_HOME" -name 'Screenshot*')" ] && [ $n -lt 20 ]; do n=$((n + 1)); sleep 0.1; done
}

# The program's window, its client area's corner in cx cy and a picture of
# it as $work/out/client.png (to tell when its panel changes).
start_main_window() {
    desk_prefix
    "${DESK_PREFIX[@]}" QT_QPA_PLATFORM=wayland "$huelet" >"$work/gui.log" 2>&1 &
    gui=$!
    local at
    at=$(main_window_at) || { fail "the program's window never showed: $(cat "$work/gui.log")"; return 1; }
    set -- $at
    cx=$1 cy=$2
    convert "$work/out/main.png" -crop "235x308+$cx+$cy" +repage "$work/out/client.png"
}

stop_main_window() {
    [ -z "$gui" ] || { kill "$gui"; wait "$gui"; } 2>/dev/null
    gui=
}
