# Checks the KDE and GNOME portal tests share, named by the desktop ($1) in
# their failures. Sourced after the test has defined pick_at, pointer, run,
# screen_at, expected_at and fail, and set huelet, work and DESK_HOME.

# The test's folder and its end: sets work (with out/ for the pictures) and
# holder and gui (the input helper's and the program's processes, which
# the end stops with the desktop), and the sanitizers' options for the
# program. $1 names the folder; HUELET_SHOTS keeps the pictures and logs.
begin_desktop_test() {
    work=$(mktemp -d "/tmp/huelet-$1.XXXXXX")
    holder=
    gui=
    trap end_desktop_test EXIT
    mkdir -m 0777 "$work/out"
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:intercept_tls_get_addr=0}:fast_unwind_on_malloc=0"
    export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$top/tests/lsan.supp:print_suppressions=0}"
}
end_desktop_test() {
    set +e
    stop_main_window
    [ -z "$holder" ] || { kill "$holder"; wait "$holder"; } 2>/dev/null
    stop_desktop
    [ -z "${HUELET_SHOTS:-}" ] || cp "$work"/out/*.png "$work"/*.log "$DESK_DIR"/*.log "$HUELET_SHOTS"/ 2>/dev/null
    rm -rf "$work"
}

# Picks at each point given as "X Y" and compares with the wallpaper.
check_picks() {
    local desk=$1 point got
    shift
    for point in "$@"; do
        set -- $point
        got=$(pick_at "$1" "$2")
        [ "$got" = "$(expected_at "$1" "$2")" ] || fail "pick at $1,$2 on $desk: '$got', the screen has $(expected_at "$1" "$2")"
    done
}

# The region area: the first 300 x 300 region in the middle, taken with a
# double-click inside.
check_region() {
    local desk=$1 pid n click differ
    pointer "move 1279 1023"
    run "$huelet" capture region -o "$work/out/region.png" 2>"$work/region.err" &
    pid=$!
    n=0
    until [ "$(screen_at 100 362)" = "#FF0000" ]; do
        n=$((n + 1)); [ $n -lt 30 ] || { fail "the region area never showed on $desk: $(cat "$work/region.err")"; break; }; sleep 0.2
    done
    pointer "move 640 512"
    for click in 1 2; do pointer press; pointer release; done
    n=0
    while kill -0 $pid 2>/dev/null && [ $n -lt 50 ]; do n=$((n + 1)); sleep 0.1; done
    kill $pid 2>/dev/null
    if wait $pid; then
        convert "$work/wall.png" -crop 300x300+490+362 +repage "$work/out/region-wall.png"
        differ=$(compare -metric AE "$work/out/region-wall.png" "$work/out/region.png" null: 2>&1)
        [ "$differ" = 0 ] || fail "capture region on $desk differs from the screen's 300x300+490+362 in $differ pixels"
    else
        fail "capture region on $desk: status $? $(cat "$work/region.err")"
    fi
}

# The portal's screenshot files must be gone.
check_no_screenshots() {
    local left
    left=$(find "$DESK_HOME" -name 'Screenshot*' | head -n 3)
    [ -z "$left" ] || fail "$1's portal screenshots were left behind: $left"
}
