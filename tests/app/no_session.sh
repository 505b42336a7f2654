#!/usr/bin/env bash
# Without a desktop session, every command that needs a screen says so in one
# line and exits 1 (Qt would abort); the others work as always. $1 is the
# huelet binary.
set -u
huelet=$1
source "$(dirname "$0")/../support/program_session.sh" nosession

printf 'P6\n2 2\n255\n\x10\x20\x30\x40\x50\x60\x70\x80\x90\xa0\xb0\xc0' >"$work/in.ppm"
# No session at all, and one that names servers nobody runs.
for session in "" "DISPLAY=:4711 WAYLAND_DISPLAY=wayland-4711"; do
    run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM $session "$huelet" "$@"; }
    for cmd in "" "pick" "capture full -o $work/x.png" "capture region"; do
        # shellcheck disable=SC2086
        err=$(run $cmd 2>&1 >/dev/null)
        code=$?
        [ $code = 1 ] || fail "'huelet $cmd' with '$session' exited $code"
        [ "$(wc -l <<<"$err")" = 1 ] && grep -q 'needs a desktop session (X11 or Wayland)' <<<"$err" ||
            fail "'huelet $cmd' with '$session' said: $err"
    done
    [ -e "$work/x.png" ] && fail "capture wrote a file without a screen"
    [ "$(run code 123456 | cut -f1)" = "#123456" ] || fail "code failed with '$session'"
    run save "$work/in.ppm" "$work/out.png" && [ -s "$work/out.png" ] || fail "save failed with '$session'"
    run quantize "$work/in.ppm" >/dev/null || fail "quantize failed with '$session'"
    err=$(run desktop-icons list "$work/none.hul" 2>&1)
    code=$?
    [ $code = 1 ] || fail "desktop-icons list of a missing file exited $code with '$session': $err"
    rm -f "$work/out.png"
done

# A session whose screen cannot be read is a failure (1) like the others, not
# a usage error (2).
if [ -n "${DISPLAY:-}" ]; then
    err=$(QT_QPA_PLATFORM=offscreen "$huelet" pick 2>&1 >/dev/null)
    code=$?
    [ $code = 1 ] && grep -q '^huelet pick: ' <<<"$err" || fail "pick without a screen exited $code: $err"
fi

[ $status = 0 ] && echo "no session: all checks passed"
exit $status
