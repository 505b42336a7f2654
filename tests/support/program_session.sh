# Shared by the shell tests that run the real program on a display.
# `source program_session.sh NAME` sets `work` (a temporary folder, removed at
# exit), `status` (the script's exit status) and `pid` (the program, killed at
# exit), and defines fail, wait_for, isolate_program and the window lookups
# visible and visible_count. A script that starts
# more may define extra_cleanup, which runs at exit before the folder goes.
work=$(mktemp -d "/tmp/huelet-$1.XXXXXX")
status=0
pid=
fail() { echo "FAIL: $*" >&2; status=1; }
# Evaluates $1 every 0.1 s until it holds; fails after 10 s.
wait_for() { local n=0; until eval "$1"; do sleep 0.1; n=$((n + 1)); [ $n -lt 100 ] || return 1; done; }
# The window lookups, through xdotool. PATTERN is a title pattern; the
# program's main window ('^Huelet$') when left out.
# visible [PATTERN]: id of the first visible window it matches, or nothing.
visible() { xdotool search --onlyvisible --name "${1:-^Huelet\$}" 2>/dev/null | head -n1; }
visible_count() { xdotool search --onlyvisible --name "${1:-^Huelet\$}" 2>/dev/null | wc -l; }
session_cleanup() {
    [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    if declare -F extra_cleanup >/dev/null; then extra_cleanup; fi
    [ "$status" = 0 ] || cat "$work/log" >&2 2>/dev/null
    rm -rf "$work"
}
trap session_cleanup EXIT
# A copy of the program at $work/bin/huelet with a home, configuration and
# runtime folder of its own. The program keeps its settings beside itself
# when it may write there, so its settings file lands in $work/bin.
isolate_program() {
    mkdir -p "$work/bin" "$work/home" "$work/run"
    chmod 700 "$work/run"
    cp "$1" "$work/bin/huelet"
    export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
}
