#!/usr/bin/env bash
# Another X client on the display cannot turn a save into a write of its own
# choosing: a window that wears the hook window's title hears nothing, forged
# hand-overs to the real hook window and forged "done" messages are ignored,
# and the save writes the file it was asked to. Runs pcmanfm's desktop.
# $1 is the huelet binary, $2 the intruding client.
set -u
. "$(dirname "$0")/../support/program_session.sh" deskicons-intruder
. "$(dirname "$0")/desktop_session.sh"
isolate_program "$1"
intruder=$2
mkdir -p "$HOME/Desktop" "$XDG_CONFIG_HOME/pcmanfm/default"
echo x >"$HOME/Desktop/file one.txt"
printf '[*]\nwallpaper_mode=color\ndesktop_bg=#336699\n\n[file one.txt]\nx=100\ny=100\n' \
    >"$XDG_CONFIG_HOME/pcmanfm/default/desktop-items-0.conf"
echo "precious" >"$work/victim"
start_session_bus
extra_cleanup() { [ -n "${intruder_pid:-}" ] && kill "$intruder_pid" 2>/dev/null; stop_session_processes; }
pcmanfm --desktop >>"$work/log" 2>&1 &
wait_for 'desktop_window_pid >/dev/null' || fail "pcmanfm's desktop did not appear"

"$intruder" "$work/victim" 15 >"$work/intruder.out" 2>&1 &
intruder_pid=$!
wait_for 'grep -q decoy "$work/intruder.out"' || fail "the intruder did not start"
"$work/bin/huelet" desktop-icons save "$work/legit.hul" 2>"$work/save.err" ||
    fail "save failed: $(cat "$work/save.err")"
[ "$(cat "$work/victim")" = precious ] || fail "the intruder's file was overwritten"
grep -q heard "$work/intruder.out" && fail "the window wearing the title was told: $(grep heard "$work/intruder.out")"
"$work/bin/huelet" desktop-icons list "$work/legit.hul" >"$work/list" 2>&1 || fail "the asked-for file: $(cat "$work/list")"
grep -qxF "$(printf '100\t100\tfile one.txt')" "$work/list" || fail "saved records: $(cat "$work/list")"
exit $status
