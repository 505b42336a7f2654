#!/usr/bin/env bash
# Mini to Tray does one thing whichever starts first, the tray host or the
# program: the main window is withdrawn (unmapped, no WM_STATE, never
# iconified), the icon stays in the tray, and nothing else of the program's
# is mapped or handed to the window manager (its 1x1 client-leader window
# least of all); a double click on the icon brings the window back, normal
# and alone. Twice in a row, with trayer started before the program and
# with trayer started after it. Then the same once Mini to Tray was pressed
# while no tray host ran (the window is kept, minimised): trayer starts, the
# window comes back (by each way there is: the icon's double click, the tray
# menu's "Open Huelet", a second start, the window manager's own restore), is
# normal again and asks never again to start minimised, and Mini to Tray
# withdraws it to the tray; coming back from there never passes through
# iconified. A tray host that gives the notification area up while its
# window stays leaves no tray: Mini to Tray keeps the window, minimised. Each
# order runs on a display session of its own, so that the shared session's
# tray host is never touched. $1 is the huelet binary, $2 the tray selection
# holder (tests/support/tray_selection_holder.c).
set -u
binary=$1
holder=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/program_session.sh" minitray
isolate_program "$binary"
source "$here/../support/own_display_session.sh"

start_trayer() {
    trayer --edge bottom --align right --widthtype pixel --width 160 --heighttype pixel --height 24 \
        --SetDockType true --transparent false --tint 0xdddddd >>"$work/trayer.log" 2>&1 &
    tray=$!
}
# The icon's top-left corner on the screen, once the tray host embedded it
# and it shows there (the program maps it when the host says it embedded
# it: a click before that lands on the tray host's own window).
icon_position() {
    local id at
    read -r id at <<<"$(xwininfo -root -tree 2>/dev/null | grep '("huelet" "Huelet")  22x22' |
        head -n1 | awk '{ print $1, $NF }')"
    [ -n "$id" ] && [ "$(map_state "$id")" = IsViewable ] || return 1
    echo "$at"
}
# The window's ICCCM state: Normal, Iconic, or nothing once withdrawn.
wm_state() { xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/.*window state: *//p'; }
map_state() { xwininfo -id "$1" 2>/dev/null | sed -n 's/.*Map State: *//p'; }
withdrawn() { [ "$(map_state "$1")" = IsUnMapped ] && [ -z "$(wm_state "$1")" ]; }
shown() {
    [ "$(map_state "$1")" = IsViewable ] && [ "$(wm_state "$1")" = Normal ] &&
        ! xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_HIDDEN
}
# The program's windows the window manager holds, other than the main one.
managed_others() {
    wmctrl -lx 2>/dev/null | awk -v main="$(printf '0x%08x' "$1")" '$1 != main && $3 ~ /[Hh]uelet/'
}
# The client leader: the 1x1 window Qt names after the program, never mapped.
leader_mapped() {
    local w
    for w in $(xdotool search --name '^Huelet$' 2>/dev/null); do
        [ "$w" = "$1" ] && continue
        xwininfo -id "$w" 2>/dev/null | grep -q 'Width: 1$' || continue
        [ "$(map_state "$w")" != IsUnMapped ] && return 0
    done
    return 1
}
# Trayicon, the fourth button of the toolbar below the menu bar.
mini_to_tray() { xdotool mousemove --window "$1" $((2 + 168 + 28)) $((18 + 3 + 27)) click 1; }
# The window under the pointer, for the messages.
pointer_window() { xdotool getmouselocation --shell 2>/dev/null | sed -n 's/^WINDOW=//p'; }
# The clicks close together: Qt takes two presses the server stamped within
# 400 ms for a double click, and on a loaded machine xdotool may wake from
# a longer pause late.
double_click_icon() {
    local at x y
    at=$(icon_position) || return 1
    x=${at#+}; x=${x%%+*}; y=${at##*+}
    xdotool mousemove $((x + 11)) $((y + 11)) click --repeat 2 --delay 50 1
}

# The window asks the window manager to map it iconified (ICCCM's initial
# state in WM_HINTS), which Qt leaves behind after a minimise.
starts_iconic() { xprop -id "$1" WM_HINTS 2>/dev/null | grep -q 'Initial state is Iconic'; }
iconified() { [ "$(wm_state "$1")" = Iconic ]; }
# The ways back to a hidden or minimised window; $1 is the window.
back_by_double_click() { double_click_icon; }
back_by_tray_menu() {
    local at x y n
    for n in 1 2 3; do
        at=$(icon_position) || return 1
        x=${at#+}; x=${x%%+*}; y=${at##*+}
        xdotool mousemove $((x + 11)) $((y + 11)) click 3
        wait_for menu_open && break
    done
    # "Open Huelet", the menu's first item.
    xdotool key Down Return
}
back_by_second_start() { "$work/bin/huelet" >>"$work/log" 2>&1; }
back_by_window_manager() { wmctrl -ia "$1"; }
# Records the window's ICCCM and EWMH states while $2 brings it back; says
# what passed through iconified, if anything did.
watch_way_back() {
    local win=$1 spy
    xprop -spy -id "$win" WM_STATE _NET_WM_STATE >"$work/spy" 2>&1 &
    spy=$!
    # Both states read once (withdrawn: neither is there): it watches now.
    wait_for '[ "$(grep -c "not found" "$work/spy")" = 2 ]'
    "$2" "$win"
    wait_for "shown $win"
    # Once it has seen the window normal, it has seen all that came before.
    wait_for 'grep -q "window state: Normal" "$work/spy"'
    kill "$spy"; wait "$spy" 2>/dev/null
    grep -o 'Iconic\|_NET_WM_STATE_HIDDEN' "$work/spy" | sort -u | tr '\n' ' '
}

# Two round trips through the tray; $1 names the order in the messages.
round_trips() {
    local order=$1 win trip
    win=$(visible)
    for trip in 1 2; do
        mini_to_tray "$win"
        wait_for "withdrawn $win" ||
            fail "$order, trip $trip: Mini to Tray left the window $(map_state "$win"), state '$(wm_state "$win")'"
        [ -n "$(icon_position)" ] || fail "$order, trip $trip: no icon in the tray while the window is hidden"
        [ -z "$(managed_others "$win")" ] ||
            fail "$order, trip $trip: the window manager holds more of the program: $(managed_others "$win")"
        leader_mapped "$win" && fail "$order, trip $trip: the client leader is mapped"
        double_click_icon || fail "$order, trip $trip: no icon to double-click"
        wait_for "shown $win" ||
            fail "$order, trip $trip: the icon brought the window back $(map_state "$win"), state '$(wm_state "$win")' (icon at $(icon_position), the pointer over $(pointer_window))"
        [ -z "$(managed_others "$win")" ] ||
            fail "$order, trip $trip: after coming back the window manager holds more: $(managed_others "$win")"
        leader_mapped "$win" && fail "$order, trip $trip: the client leader is mapped after coming back"
    done
}

run_order() {
    local order=$1
    start_xsession "$work" || { fail "no display session"; return; }
    # The session's own trayer is the last process it started.
    local first_tray=${XSESSION_PIDS[${#XSESSION_PIDS[@]} - 1]}
    if [ "$order" = "tray after the program" ]; then
        kill "$first_tray"; wait "$first_tray" 2>/dev/null
    fi
    "$work/bin/huelet" >>"$work/log" 2>&1 &
    pid=$!
    wait_for '[ -n "$(visible)" ]' || fail "$order: no window"
    # Where the program puts it a moment after it shows (a tray started
    # later changes the work area, not the window's place).
    wait_for "placed $(visible)" || fail "$order: the window never stood in its place"
    [ "$order" = "tray after the program" ] && start_trayer
    wait_for '[ -n "$(icon_position)" ]' || fail "$order: no tray icon"
    round_trips "$order"
    kill "$pid"; wait "$pid" 2>/dev/null; pid=
    [ -n "$tray" ] && { kill "$tray"; wait "$tray" 2>/dev/null; tray=; }
    stop_xsession
}

# Mini to Tray while no tray host runs, trayer starts, the window comes back
# by the way $1, and Mini to Tray again, now with the tray.
minimised_then_tray() {
    local way=$1 win passed
    start_xsession "$work" || { fail "no display session"; return; }
    local first_tray=${XSESSION_PIDS[${#XSESSION_PIDS[@]} - 1]}
    kill "$first_tray"; wait "$first_tray" 2>/dev/null
    "$work/bin/huelet" >>"$work/log" 2>&1 &
    pid=$!
    wait_for '[ -n "$(visible)" ]' || fail "$way: no window"
    win=$(visible)
    wait_for "placed $win" || fail "$way: the window never stood in its place"
    mini_to_tray "$win"
    wait_for "iconified $win" ||
        fail "$way: Mini to Tray without a tray host left the window $(map_state "$win"), state '$(wm_state "$win")'"
    start_trayer
    wait_for '[ -n "$(icon_position)" ]' || fail "$way: no tray icon"
    "back_by_$way" "$win"
    wait_for "shown $win" ||
        fail "$way: the window came back $(map_state "$win"), state '$(wm_state "$win")'"
    starts_iconic "$win" && fail "$way: back, the window still asks to be mapped iconified"
    wait_for "placed $win" || fail "$way: back, the window is not in its place"
    mini_to_tray "$win"
    wait_for "withdrawn $win" ||
        fail "$way: Mini to Tray with the tray left the window $(map_state "$win"), state '$(wm_state "$win")'"
    passed=$(watch_way_back "$win" back_by_double_click)
    shown "$win" || fail "$way: the icon brought the window back $(map_state "$win"), state '$(wm_state "$win")'"
    [ -z "$passed" ] || fail "$way: the window came back from the tray through $passed"
    [ -z "$(managed_others "$win")" ] ||
        fail "$way: the window manager holds more of the program: $(managed_others "$win")"
    leader_mapped "$win" && fail "$way: the client leader is mapped"
    kill "$pid"; wait "$pid" 2>/dev/null; pid=
    kill "$tray"; wait "$tray" 2>/dev/null; tray=
    stop_xsession
}

# A host that owned the notification area when the program started gives it
# up, its window staying: Mini to Tray finds no host and keeps the window.
host_gave_up() {
    local win n
    start_xsession "$work" || { fail "no display session"; return; }
    local first_tray=${XSESSION_PIDS[${#XSESSION_PIDS[@]} - 1]}
    kill "$first_tray"; wait "$first_tray" 2>/dev/null
    "$holder" >"$work/holder.out" 2>&1 &
    tray=$!
    wait_for 'grep -q owning "$work/holder.out"' || fail "the selection holder never owned the tray"
    "$work/bin/huelet" >>"$work/log" 2>&1 &
    pid=$!
    wait_for '[ -n "$(visible)" ]' || fail "host gone: no window"
    win=$(visible)
    wait_for "placed $win" || fail "host gone: the window never stood in its place"
    kill -USR1 "$tray"
    wait_for 'grep -q released "$work/holder.out"' || fail "the selection holder kept the tray"
    mini_to_tray "$win"
    wait_for "iconified $win" ||
        fail "host gone: Mini to Tray left the window $(map_state "$win"), state '$(wm_state "$win")', with no tray to come back from"
    kill "$pid"; wait "$pid" 2>/dev/null; pid=
    kill "$tray"; wait "$tray" 2>/dev/null; tray=
    stop_xsession
}

run_order "tray before the program"
run_order "tray after the program"
for way in double_click tray_menu second_start window_manager; do
    minimised_then_tray "$way"
done
host_gave_up

[ $status = 0 ] && echo "mini to tray: all checks passed"
exit $status
