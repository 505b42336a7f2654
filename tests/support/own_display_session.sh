# For a test that runs on a display session of its own (so that the shared
# session's tray host is never touched): the session's functions, and an
# end that stops the test's trayer ($tray, when it started one) and the
# session. Sourced after program_session.sh, with $here the test's folder.
# shellcheck source=../../scripts/lib/xsession.sh
source "$here/../../scripts/lib/xsession.sh"
tray=
extra_cleanup() {
    [ -n "$tray" ] && kill "$tray" 2>/dev/null && wait "$tray" 2>/dev/null
    stop_xsession
}
