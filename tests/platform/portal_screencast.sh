#!/usr/bin/env bash
# The zoomer's live view, the screen cast half: on a private session bus with
# its own PipeWire and WirePlumber, a stand-in for the desktop portal's
# screen cast (fake_screencast_portal, a 30 frames a second PipeWire source
# whose pixels hold their time) is watched through the program's own screen
# cast session and PipeWire stream for three seconds; the frames must come
# at 5 a second or more, none older than a second when read, and the
# session must be closed in the end. Skipped (exit 77) without dbus-daemon,
# PipeWire or WirePlumber.
# $1 fake_screencast_portal, $2 screencast_client.
set -u
fake=$1
client=$2
skip() { echo "SKIP: $*"; exit 77; }
for tool in dbus-daemon pipewire wireplumber; do
    command -v $tool >/dev/null || skip "$tool is not installed"
done

work=$(mktemp -d /tmp/huelet-cast.XXXXXX)
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 0700 "$work/run"
export XDG_RUNTIME_DIR=$work/run HOME=$work DBUS_SESSION_BUS_ADDRESS="unix:path=$work/run/bus"
unset DISPLAY WAYLAND_DISPLAY PIPEWIRE_REMOTE
dbus-daemon --session --nofork --address="$DBUS_SESSION_BUS_ADDRESS" >"$work/dbus.log" 2>&1 &
pids+=($!)
pipewire >"$work/pipewire.log" 2>&1 &
pids+=($!)
n=0
until [ -S "$work/run/bus" ] && [ -S "$work/run/pipewire-0" ]; do
    n=$((n + 1)); [ $n -lt 50 ] || skip "no session bus or PipeWire: $(cat "$work/dbus.log" "$work/pipewire.log")"; sleep 0.1
done
wireplumber >"$work/wireplumber.log" 2>&1 &
pids+=($!)
"$fake" >"$work/fake.log" 2>&1 &
pids+=($!)
n=0
until grep -q ready "$work/fake.log"; do
    n=$((n + 1)); [ $n -lt 50 ] || skip "the stand-in portal did not start: $(cat "$work/fake.log")"; sleep 0.1
done

status=0
result=$("$client" 2>&1) || status=1
echo "$result"
sleep 0.3
grep -q "types 1 multiple 0 cursor_mode 1" "$work/fake.log" ||
    { echo "FAIL: not one monitor without the pointer: $(cat "$work/fake.log")" >&2; status=1; }
grep -q closed "$work/fake.log" || { echo "FAIL: the screen cast session was not closed" >&2; status=1; }
[ $status = 0 ] || tail -n 20 "$work/fake.log" "$work/wireplumber.log" "$work/pipewire.log" >&2
[ $status = 0 ] && echo ok
exit $status
