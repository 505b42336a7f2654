#!/usr/bin/env bash
# pcmanfm's desktop: an icon moved with the mouse is saved with its position,
# moved again, and restored to where it was, in pcmanfm's own store and on
# the screen. Runs on the test display with a session bus of its own.
# $1 is the huelet binary.
set -u
. "$(dirname "$0")/../support/program_session.sh" deskicons-pcmanfm
. "$(dirname "$0")/desktop_session.sh"
isolate_program "$1"
huelet=$work/bin/huelet
desktop=$HOME/Desktop
store=$XDG_CONFIG_HOME/pcmanfm/default/desktop-items-0.conf
mkdir -p "$desktop" "$(dirname "$store")"
for name in "file one.txt" "été ü.txt" "br[ack]et.txt"; do echo x >"$desktop/$name"; done
cat >"$store" <<'CONF'
[*]
wallpaper_mode=color
desktop_bg=#336699
show_trash=0
show_documents=0
show_mounts=0

[file one.txt]
x=100
y=100

[été ü.txt]
x=100
y=300
CONF

start_session_bus
start_pcmanfm() {
    pcmanfm --desktop >>"$work/log" 2>&1 &
    wait_for 'desktop_window_pid >/dev/null' || fail "pcmanfm's desktop did not appear"
}
extra_cleanup() { stop_session_processes; }
position() { awk -v g="[$1]" '$0 == g { on = 1; next } /^\[/ { on = 0 } on && /^[xy]=/ { printf "%s ", substr($0, 3) }' "$store"; }
start_pcmanfm

# Drag "file one.txt" away; pcmanfm stores where it dropped it.
drag 150 120 700 400
# pcmanfm replaces the file as a whole: wait for a complete group.
stored_other_than() { moved=$(position "file one.txt"); [ "${#moved}" -gt 4 ] && [ "$moved" != "$1" ]; }
wait_for 'stored_other_than "100 100 "' || fail "pcmanfm did not store the move"

"$huelet" desktop-icons save "$work/snap.hul" 2>"$work/save.err" || fail "save failed: $(cat "$work/save.err")"
"$huelet" desktop-icons list "$work/snap.hul" >"$work/list" || fail "list failed"
set -- $moved
grep -qxF "$(printf '%s\t%s\tfile one.txt' "$1" "$2")" "$work/list" || fail "saved records: $(cat "$work/list")"
grep -qxF "$(printf '100\t300\tété ü.txt')" "$work/list" || fail "UTF-8 name not saved: $(cat "$work/list")"
# pcmanfm keeps no place for an icon it laid out itself and never saw moved:
# the save says it left that one out.
grep -q "1 icon(s) that pcmanfm placed by itself have no stored place" "$work/save.err" ||
    fail "the icon never moved was left out silently: $(cat "$work/save.err")"
# pcmanfm cannot load a file with a bracketed group (it starts over with
# defaults), so such a name in a snapshot is reported and never written.
{ cat "$work/snap.hul"; record "br[ack]et.txt" 100 500; } >"$work/snap2.hul"
count=$(($(stat -c %s "$work/snap2.hul") / 264))
{ le32 "$count"; tail -c +5 "$work/snap2.hul"; } >"$work/snap.hul"

# Move it again, then restore.
drag $(($1 + 50)) $(($2 + 20)) 400 700
saved=$moved
wait_for 'stored_other_than "$saved"' || fail "second move not stored"
moved=$saved
"$huelet" desktop-icons restore "$work/snap.hul" 2>"$work/restore.err" || fail "restore failed: $(cat "$work/restore.err")"
grep -q "1 icon(s) have names this desktop cannot store" "$work/restore.err" ||
    fail "the bracketed name was not reported: $(cat "$work/restore.err")"
grep -q '^desktop_bg=#336699$' "$store" || fail "pcmanfm's own settings were lost"
grep -qF 'ack' "$store" && fail "a bracketed name was written to pcmanfm's store"
[ "$(position "file one.txt")" = "$moved" ] || fail "store after restore: $(position "file one.txt"), wanted $moved"
wait_for 'desktop_window_pid >/dev/null' || fail "pcmanfm's desktop did not come back"
# The icon stands where it was saved: its picture is there, the old place is bare.
at_x=$(($1 + 50)) at_y=$(($2 + 20))
wait_for 'icon_at $at_x $at_y' || fail "no icon at the restored place"
icon_at 400 700 && fail "an icon is still at the place it was moved to"
# A name that leads out of the desktop folder is no icon of it: counted as
# missing, never written to pcmanfm's store.
{ le32 1; record "../Desktop" 300 300; } >"$work/up.hul"
"$huelet" desktop-icons restore "$work/up.hul" 2>"$work/up.err"
grep -qF '[../Desktop]' "$store" && fail "a name leading out of the desktop was written: $(cat "$work/up.err")"
wait_for 'desktop_window_pid >/dev/null' || fail "pcmanfm's desktop did not come back after ../Desktop"

# pcmanfm's store as a link to an endless device or as a pipe: refused at
# once with a reason, nothing read without end or waited on.
mv "$store" "$store.kept"
for kind in zero pipe; do
    rm -f "$store"
    if [ $kind = zero ]; then ln -s /dev/zero "$store"; else mkfifo "$store"; fi
    start=$SECONDS
    timeout 60 "$huelet" desktop-icons save "$work/$kind.hul" 2>"$work/$kind.err"; code=$?
    [ $code = 1 ] && grep -qF "Cannot read $store" "$work/$kind.err" ||
        fail "store as $kind: status $code, said '$(head -c 300 "$work/$kind.err")'"
    [ $((SECONDS - start)) -lt 5 ] || fail "store as $kind: took $((SECONDS - start)) s"
done
rm -f "$store"
mv "$store.kept" "$store"
exit $status
