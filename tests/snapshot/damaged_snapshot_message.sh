#!/usr/bin/env bash
# A damaged snapshot file is told in a message box that belongs to the
# snapshot window: it opens above that window (and the always-on-top main
# window), so the program is never blocked by a box nobody can see.
# Runs on the test display; $1 is the huelet binary.
set -u
. "$(dirname "$0")/../support/program_session.sh" damaged-snapshot
isolate_program "$1"
# The program keeps its data beside itself: a file whose count promises more
# icons than it holds.
{ printf '\002\000\000\000'; head -c 264 /dev/zero; } >"$work/bin/Deskicon.hul"

stacking() {
    local id
    for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed -n 's/.*# //p' | tr -d ,); do printf '%d\n' "$id"; done
}
topmost() { [ "$(stacking | tail -n1)" = "$1" ]; }
snapshot_windows() { visible_count '^Desktop Icon Snapshot$'; }

"$work/bin/huelet" >>"$work/log" 2>&1 &
pid=$!
wait_for '[ -n "$(visible)" ]' || fail "no main window"
main=$(visible)
wait_for 'placed "$main"' || fail "main window not placed"
# The Capture tool button, then the panel's desktop icon button.
xdotool mousemove --window "$main" 86 50 click 1
sleep 0.5
xdotool mousemove --window "$main" 96 214 click 1
# The window and its message box carry the same caption.
if wait_for '[ "$(snapshot_windows)" = 2 ]'; then
    # The box is the one owned by the other.
    box=
    windows=$(xdotool search --onlyvisible --name '^Desktop Icon Snapshot$')
    for w in $windows; do
        owner=$(printf '%d' "$(xprop -id "$w" WM_TRANSIENT_FOR | sed -n 's/.*# //p')" 2>/dev/null)
        grep -qx "$owner" <<<"$windows" && box=$w
    done
    [ -n "$box" ] || fail "no message box owned by the snapshot window"
    wait_for 'topmost "$box"' || fail "the message box is not on top: stacking $(stacking | tr '\n' ' '), box $box"
    [ -n "${HUELET_SHOT_DIR:-}" ] && import -window root "$HUELET_SHOT_DIR/damaged-snapshot-message.png"
    # The key goes to the box as a user's would: to the active window. (Sent
    # to a window by id, xdotool presses through the server while the window
    # has the focus but sends the release by itself once it lost it, and the
    # server would hold Return down for the next program.)
    timeout 10 xdotool windowactivate --sync "$box" 2>/dev/null
    xdotool key Return
    wait_for '[ "$(snapshot_windows)" = 1 ]' || fail "the message box did not close"
else
    fail "no snapshot window with its message box ($(snapshot_windows) windows)"
fi
exit $status
