# Shared by the desktop backend tests: a session bus of their own, the
# desktop window's process, mouse drags and a look at the screen.
start_session_bus() {
    eval "$(dbus-daemon --session --fork --print-address=1 --print-pid=1 |
        { read -r address; read -r bus_pid; echo "export DBUS_SESSION_BUS_ADDRESS='$address'; session_bus_pid=$bus_pid"; })"
}
stop_session_bus() { [ -n "${session_bus_pid:-}" ] && kill "$session_bus_pid" 2>/dev/null; }
# Prints the process id of the window of type _NET_WM_WINDOW_TYPE_DESKTOP.
desktop_window_pid() {
    local w
    for w in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
        if xprop -id "$w" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -q _NET_WM_WINDOW_TYPE_DESKTOP; then
            xprop -id "$w" _NET_WM_PID | awk '{ print $3 }'
            return 0
        fi
    done
    return 1
}
# Drags with the left button from ($1,$2) to ($3,$4) in steps a desktop sees.
drag() {
    xdotool mousemove "$1" "$2" mousedown 1
    sleep 0.1
    xdotool mousemove $((($1 + $3) / 2)) $((($2 + $4) / 2))
    sleep 0.1
    xdotool mousemove "$3" "$4"
    sleep 0.1
    xdotool mouseup 1
}
# True when the 24x24 square round ($1,$2) holds more than one colour.
icon_at() {
    local colours
    colours=$(import -silent -window root -crop "24x24+$(($1 - 12))+$(($2 - 12))" -format '%k' info: 2>/dev/null)
    [ "${colours:-1}" -gt 1 ]
}
# Snapshot file pieces: a little-endian 32-bit number, and a record (name x y).
le32() {
    printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255)) \
        $((($1 >> 24) & 255)))"
}
record() {
    local bytes
    bytes=$(LC_ALL=C; echo ${#1})
    printf '%s' "$1"; head -c $((256 - bytes)) /dev/zero; le32 "$2"; le32 "$3"
}
# Ends every process of this test's session: those whose HOME is the test's
# own folder (the manager and what the session bus started for it).
stop_session_processes() {
    local p pids=()
    for p in /proc/[0-9]*; do
        { tr '\0' '\n' <"$p/environ"; } 2>/dev/null | grep -qxF "HOME=$HOME" && pids+=("${p#/proc/}")
    done
    [ ${#pids[@]} -eq 0 ] || kill "${pids[@]}" 2>/dev/null
    stop_session_bus
}
# A fingerprint of the 48x48 square round ($1,$2) of the screen.
region_sum() { import -silent -window root -crop "48x48+$(($1 - 24))+$(($2 - 24))" rgb:- 2>/dev/null | md5sum; }
