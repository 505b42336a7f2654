#!/usr/bin/env bash
# xfdesktop's desktop: an icon moved with the mouse is saved with its grid
# cell, moved again, and restored to its cell in xfdesktop's own store and on
# the screen, with the user's icon style put back. Runs on the test display
# with a session bus of its own (xfconfd comes with it). $1 is the huelet binary.
set -u
. "$(dirname "$0")/../support/program_session.sh" deskicons-xfdesktop
. "$(dirname "$0")/desktop_session.sh"
isolate_program "$1"
huelet=$work/bin/huelet
desktop=$HOME/Desktop
mkdir -p "$desktop"
for name in "file one.txt" "été ü.txt"; do echo x >"$desktop/$name"; done
store=$XDG_CONFIG_HOME/xfce4/desktop/icons.screen.latest.rc
extra_cleanup() { stop_session_processes; }
cell() { awk -v g="[$desktop/$1]" '$0 == g { on = 1; next } /^\[/ { on = 0 } on && /^(row|col)=/ { printf "%s ", $0 }' "$store" 2>/dev/null; }
# xfdesktop replaces the file as a whole: wait for a complete group.
stored_other_than() { now=$(cell "file one.txt"); [ "${#now}" -gt 10 ] && [ "$now" != "$1" ]; }

start_session_bus
xfdesktop >>"$work/log" 2>&1 &
wait_for 'desktop_window_pid >/dev/null' || fail "xfdesktop's desktop did not appear"
# It writes its store a moment after the icons are laid out.
wait_for 'stored_other_than none' || fail "xfdesktop did not store its icons"
first=$now
# The wallpaper is a picture: the screen is compared with itself as it was
# before any icon stood at the two places.
bare_a=$(region_sum 600 300) bare_b=$(region_sum 900 700)

# The files are laid out down the first column: "file one.txt" last, in row 4.
drag 70 490 600 300
wait_for 'stored_other_than "$first"' || fail "xfdesktop did not store the move"
moved=$now
"$huelet" desktop-icons save "$work/snap.hul" 2>"$work/save.err" || fail "save failed: $(cat "$work/save.err")"
"$huelet" desktop-icons list "$work/snap.hul" >"$work/list" || fail "list failed"
row=$(echo "$moved" | sed -n 's/.*row=\([0-9]*\).*/\1/p') col=$(echo "$moved" | sed -n 's/.*col=\([0-9]*\).*/\1/p')
grep -qxF "$(printf '%s\t%s\tfile one.txt' "$col" "$row")" "$work/list" || fail "saved records ($moved): $(cat "$work/list")"
grep -qP '^\d+\t\d+\tété ü.txt$' "$work/list" || fail "UTF-8 name not saved: $(cat "$work/list")"
grep -qP '^0\t0\tTrash$' "$work/list" || fail "the Trash icon not saved: $(cat "$work/list")"

drag 600 300 900 700
wait_for 'stored_other_than "$moved"' || fail "second move not stored"
"$huelet" desktop-icons restore "$work/snap.hul" 2>"$work/restore.err" || fail "restore failed: $(cat "$work/restore.err")"
[ "$(cell "file one.txt")" = "$moved" ] || fail "store after restore: $(cell "file one.txt"), wanted $moved"
xfconf-query -c xfce4-desktop -p /desktop-icons/style >/dev/null 2>&1 && fail "the icon style was not put back (unset)"
wait_for '[ "$(region_sum 600 300)" != "$bare_a" ]' || fail "no icon at the restored place"
wait_for '[ "$(region_sum 900 700)" = "$bare_b" ]' || fail "an icon is still at the place it was moved to"
exit $status
