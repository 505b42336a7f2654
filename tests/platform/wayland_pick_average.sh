#!/usr/bin/env bash
# `huelet pick --average N` on the wlroots route: a private headless sway
# whose wallpaper names every pixel's coordinates (sway_pattern.sh), a click
# through swaymsg, and the mean of the N x N device pixels round it as the
# wallpaper has them, counting only those on the output (its corners).
# Where the channels wrap (x = 256) the mean differs from the centre pixel.
# Skipped (exit 77) where sway cannot run.
# $1 huelet, $2 the wayland_pointer_device helper, $3 the source folder.
set -u
huelet=$1
pointer_device=$2
top=$3
. "$top/tests/platform/sway_test.sh"

work=$(mktemp -d /tmp/huelet-average.XXXXXX)
holder=
cleanup() {
    set +e
    [ -z "$holder" ] || { kill "$holder"; wait "$holder"; }
    stop_swaysession
    rm -rf "$work"
}
trap cleanup EXIT
. "$top/tests/platform/sway_pattern.sh"
start_pattern_session
run() { sway_run env QT_QPA_PLATFORM=wayland "$@"; }

wait_for_wallpaper

# The seat gets a pointer device, so that clients receive pointer events.
start_pointer_device

# mean_at X Y N: the wallpaper's mean over the square on the 1280 x 1024
# output, each channel (2 sum + n) / (2 n).
mean_at() {
    local x y r=0 g=0 b=0 n=0 h=$(($3 / 2))
    for ((y = $2 - h; y <= $2 + h; y++)); do
        for ((x = $1 - h; x <= $1 + h; x++)); do
            ((x >= 0 && y >= 0 && x < 1280 && y < 1024)) || continue
            r=$((r + x % 256)) g=$((g + y % 256)) b=$((b + x / 256 + 16 * (y / 256))) n=$((n + 1))
        done
    done
    printf '#%02X%02X%02X' $(((2 * r + n) / (2 * n))) $(((2 * g + n) / (2 * n))) $(((2 * b + n) / (2 * n)))
}

# The overlay shows a moment after start: the click is repeated until the
# pick ends.
pick_at() {
    local x=$1 y=$2 size=$3 pid n=0
    run "$huelet" pick --average "$size" --style hex >"$work/pick.out" 2>"$work/pick.err" &
    pid=$!
    while kill -0 $pid 2>/dev/null && [ $n -lt 50 ]; do
        sleep 0.2
        sway_run swaymsg -q seat - cursor set "$x" "$y"
        sway_run swaymsg -q seat - cursor press button1
        sway_run swaymsg -q seat - cursor release button1
        n=$((n + 1))
    done
    kill $pid 2>/dev/null
    wait $pid || { fail "pick --average $size at $x,$y: status $? $(cat "$work/pick.err")"; return; }
    cat "$work/pick.out"
}

for case in "300 700 1" "300 700 3" "256 300 5" "0 0 3" "1279 1023 11" "1 1022 7" "511 511 9"; do
    set -- $case
    want=$(mean_at "$1" "$2" "$3")
    got=$(pick_at "$1" "$2" "$3")
    [ "$got" = "$want" ] || fail "pick --average $3 at $1,$2: '$got', the wallpaper's mean is $want"
done
# The centre pixel and the mean differ where the red channel wraps.
[ "$(mean_at 256 300 5)" != "$(expected_at 256 300)" ] || fail "the case at 256,300 tells nothing"

run "$huelet" pick --average 4 >/dev/null 2>"$work/usage.err"
got=$?
[ $got = 2 ] || fail "pick --average 4: status $got, not 2: $(cat "$work/usage.err")"

[ $status = 0 ] && echo "pick --average on sway: all checks passed"
exit $status
