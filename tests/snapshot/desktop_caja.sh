#!/usr/bin/env bash
# caja's desktop (gvfs metadata, as nemo and GNOME's desktop icons keep it):
# an icon moved with the mouse is saved with its position, moved again, and
# restored in the file's metadata and on the screen; an icon never moved is
# saved where caja placed it. Runs on the test display
# with a session bus of its own. $1 is the huelet binary.
set -u
. "$(dirname "$0")/../support/program_session.sh" deskicons-caja
. "$(dirname "$0")/desktop_session.sh"
isolate_program "$1"
huelet=$work/bin/huelet
desktop=$HOME/Desktop
mkdir -p "$desktop"
for name in "file one.txt" "été ü.txt" "never moved.txt"; do echo x >"$desktop/$name"; done
extra_cleanup() { stop_session_processes; }
position() { gio info -a metadata::caja-icon-position "$desktop/$1" 2>/dev/null | sed -n 's/.*caja-icon-position: //p'; }
moved_from() { now=$(position "file one.txt"); [ -n "$now" ] && [ "$now" != "$1" ]; }

start_session_bus
gio set "$desktop/file one.txt" metadata::caja-icon-position 300,300 || fail "cannot set metadata"
gio set "$desktop/été ü.txt" metadata::caja-icon-position 300,500
caja -n --force-desktop >>"$work/log" 2>&1 &
wait_for 'desktop_window_pid >/dev/null' || fail "caja's desktop did not appear"
# The background is a gradient: the screen is compared with itself as it was
# before any icon stood at the two places.
bare_a=$(region_sum 700 400) bare_b=$(region_sum 1000 800)
wait_for '[ "$(region_sum 324 320)" != "$(region_sum 1000 320)" ]' || fail "no icon drawn at 300,300"

drag 324 320 700 400
wait_for 'moved_from 300,300' || fail "caja did not store the move"
moved=$now
"$huelet" desktop-icons save "$work/snap.hul" 2>"$work/save.err" || fail "save failed: $(cat "$work/save.err")"
"$huelet" desktop-icons list "$work/snap.hul" >"$work/list" || fail "list failed"
grep -qxF "$(printf '%s\t%s\tfile one.txt' "${moved%,*}" "${moved#*,}")" "$work/list" || fail "saved records ($moved): $(cat "$work/list")"
grep -qxF "$(printf '300\t500\tété ü.txt')" "$work/list" || fail "UTF-8 name not saved: $(cat "$work/list")"
# An icon caja placed by itself is saved where caja shows it.
placed=$(position "never moved.txt")
[ -n "$placed" ] && grep -qxF "$(printf '%s\t%s\tnever moved.txt' "${placed%,*}" "${placed#*,}")" "$work/list" ||
    fail "the icon never moved is not saved at $placed: $(cat "$work/list")"

drag 700 400 1000 800
wait_for 'moved_from "$moved"' || fail "second move not stored"
"$huelet" desktop-icons restore "$work/snap.hul" 2>"$work/restore.err" || fail "restore failed: $(cat "$work/restore.err")"
[ "$(position "file one.txt")" = "$moved" ] || fail "metadata after restore: $(position "file one.txt"), wanted $moved"
wait_for 'desktop_window_pid >/dev/null' || fail "caja's desktop did not come back"
wait_for '[ "$(region_sum 700 400)" != "$bare_a" ]' || fail "no icon at the restored place"
wait_for '[ "$(region_sum 1000 800)" = "$bare_b" ]' || fail "an icon is still at the place it was moved to"
exit $status
