# stop_process PID: sends TERM, kills what is still there after 3 s, and
# reaps it; never fails, never hangs. Servers and compositors now and then
# miss their TERM (openbox, sway, gnome-shell), and a test run must not
# wait for them for ever.
stop_process() {
    local pid=$1 n=0
    kill "$pid" 2>/dev/null || true
    while kill -0 "$pid" 2>/dev/null && [ $n -lt 30 ]; do n=$((n + 1)); sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
