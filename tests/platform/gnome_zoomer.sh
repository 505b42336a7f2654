# The aimed zoomer on GNOME, sourced by wayland_gnome.sh ("zoomer") once its
# session runs: first GNOME's question to share the screen cancelled, the
# view from the portal's still pictures; then, the zoomer opened again and
# the screen shared, the view live through the screen cast and PipeWire:
# once the screen under the aimed point turns #2050A0 (the wallpaper
# window's SIGUSR1), the view must follow within a second. No portal
# screenshot may be left.

# GNOME's "Screen Share" stands in the middle of the screen: Cancel at
# (429, 400), the monitor's row at (470, 554), Share at (853, 400), pale
# (#96BBE8) until the row is chosen, then blue (#428CE6). A click may only
# give the dialog the focus: each is repeated until it took, and not before
# the last had time to, since a click beside the dialog would raise the
# wallpaper over the program's windows.
share_enabled() {
    local c
    c=$(screen_at 853 400)
    [ $((16#${c:1:2})) -lt 112 ]
}
click_until() {
    local x=$1 y=$2 n=0 m
    shift 2
    until "$@"; do
        [ $n -lt 5 ] || return 1
        click "$x" "$y"
        m=0
        until "$@" || [ $m -ge 5 ]; do m=$((m + 1)); sleep 0.2; done
        n=$((n + 1))
    done
}
no_wide_window() { ! wide_window_up; }
answer_cast_dialog() {
    if [ "$1" = cancel ]; then
        click_until 429 400 no_wide_window || { fail "GNOME's Screen Share took no Cancel"; return 1; }
        return
    fi
    click_until 470 554 share_enabled || { fail "GNOME's Screen Share took no choice of monitor"; return 1; }
    click_until 853 400 no_wide_window || { fail "GNOME's Screen Share took no Share"; return 1; }
}

# Whether the zoomer's view is all #2050A0.
view_turned() {
    area_shot "$work/out/zoomer-live.png" "$vx" "$vy" 200 150 &&
        [ "$(convert "$work/out/zoomer-live.png" -format %k info:)" = 1 ] &&
        [ "$(device_at 0 0 "$work/out/zoomer-live.png")" = "#2050A0" ]
}

# The screen under the aimed point turns #2050A0; from when the shell's own
# picture shows it, the view must show it within a second.
live_view_follows() {
    local n=0 shown followed=
    kill -USR1 "$wallpaper"
    until [ "$(screen_at 1100 130)" = "#2050A0" ]; do
        n=$((n + 1)); [ $n -lt 50 ] || { fail "the wallpaper window never turned #2050A0"; return 1; }; sleep 0.1
    done
    shown=$(date +%s%N)
    while [ $((($(date +%s%N) - shown) / 1000000)) -lt 1000 ]; do
        view_turned && { followed=$((($(date +%s%N) - shown) / 1000000)); break; }
    done
    [ -n "$followed" ] && echo "the live view followed the screen within $followed ms" ||
        fail "the zoomer's live view did not follow the screen within a second"
    kill -USR1 "$wallpaper"
    n=0
    until [ "$(screen_at 1100 130)" = "$(expected_at 1100 130)" ]; do
        n=$((n + 1)); [ $n -lt 50 ] || { fail "the wallpaper never came back"; return 1; }; sleep 0.1
    done
}

zoomer_close="186 -15" banner="370,0 910,90"
start_main_window || exit 1
open_zoomer cancel || exit 1
aim_zoomer 201 803
grep -q "no live view (the desktop did not allow a screen cast)" "$work/gui.log" ||
    fail "the zoomer did not say why its view is not live: $(cat "$work/gui.log")"
close_zoomer

open_zoomer share || exit 1
aim_zoomer 1100 130
grep -q "the zoomer's view is live" "$work/gui.log" ||
    fail "the zoomer's view never went live: $(cat "$work/gui.log")"
live_view_follows
close_zoomer
stop_main_window
check_no_screenshots GNOME
