# Starts a private X session for tests: Xvfb (-noreset, 1280x1024x24), openbox
# and trayer. Exports DISPLAY; remembers the process ids in XSESSION_PIDS.
. "$(dirname "${BASH_SOURCE[0]}")/stop_process.sh"
XSESSION_PIDS=()

start_xsession() {
    local logdir=$1 fdfile="$1/xvfb.display"
    : >"$fdfile"
    Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 3>"$fdfile" >"$logdir/xvfb.log" 2>&1 &
    XSESSION_PIDS+=($!)
    local n=0
    while [ ! -s "$fdfile" ] && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
    [ -s "$fdfile" ] || { echo "Xvfb did not start (see $logdir/xvfb.log)" >&2; return 1; }
    export DISPLAY=":$(head -n1 "$fdfile")"
    # xdotool presses a key and releases it; on a loaded machine the release
    # can come after the server's repeat delay, and the repeats would be
    # keys no test typed.
    xset r off || true
    openbox --sm-disable >"$logdir/openbox.log" 2>&1 &
    XSESSION_PIDS+=($!)
    n=0
    until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        sleep 0.1; n=$((n + 1)); [ $n -lt 100 ] || break
    done
    trayer --edge bottom --align right --widthtype pixel --width 160 --heighttype pixel --height 24 \
        --SetDockType true --transparent false --tint 0xdddddd >"$logdir/trayer.log" 2>&1 &
    XSESSION_PIDS+=($!)
    n=0
    until xprop -root 2>/dev/null | grep -q . && xdotool search --class trayer >/dev/null 2>&1; do
        sleep 0.1; n=$((n + 1)); [ $n -lt 100 ] || break
    done
}

# Stops what start_xsession started, newest first (the server last); never
# fails, never hangs (stop_process).
stop_xsession() {
    local k
    for ((k = ${#XSESSION_PIDS[@]} - 1; k >= 0; k--)); do
        stop_process "${XSESSION_PIDS[k]}"
    done
    XSESSION_PIDS=()
    return 0
}
