# What scripts/test makes of a ctest run. Only tests that drive a real display
# or compositor (labels display and wayland) are given a second run, and each
# that needed one is named: it passed, but it is a fault to find. A run in
# which every Wayland test was skipped fails: the test command installs sway,
# so a skip there means the compositor could not be started at all.

# The names of the tests labelled `$2` (a regular expression) in build `$1`.
tests_labelled() {
    ctest --test-dir "$1" -N -L "$2" | sed -n 's/^ *Test *#[0-9]*: //p'
}

# "status name" of every test in ctest's JUnit file `$1` (status: run, fail, notrun).
junit_statuses() {
    sed -n 's/.*<testcase name="\([^"]*\)".* status="\([a-z]*\)".*/\2 \1/p' "$1"
}

# An anchored regular expression matching exactly the names on stdin.
names_regex() {
    local escaped
    escaped=$(sed 's/[][\.*^$(){}?+|/]/\\&/g' | paste -sd'|')
    printf '^(%s)$' "$escaped"
}

# Reruns the failed display and Wayland tests of the last run of build `$1`
# once; fails when any other test failed, or a rerun failed again.
retry_display_failures() {
    local build=$1 failed retryable first_only others
    failed=$(sed 's/^[0-9]*://' "$build/Testing/Temporary/LastTestsFailed.log" 2>/dev/null | sort -u)
    [ -n "$failed" ] || return 1  # ctest failed without a failed test: nothing to retry
    retryable=$(tests_labelled "$build" '^(display|wayland)$' | sort -u)
    first_only=$(comm -12 <(echo "$failed") <(echo "$retryable"))
    others=$(comm -23 <(echo "$failed") <(echo "$retryable"))
    [ -z "$others" ] || echo "FAILED (not retried): $(echo "$others" | paste -sd' ')" >&2
    [ -n "$first_only" ] || return 1
    echo "Second run of the failed display and Wayland tests:" >&2
    if ctest --test-dir "$build" --output-on-failure -R "$(echo "$first_only" | names_regex)"; then
        echo "$first_only" | sed 's/^/RETRIED (failed once, passed on its second run: a fault to find): /' >&2
        [ -z "$others" ]
    else
        return 1
    fi
}

# Says how many Wayland tests of the JUnit file `$2` were skipped, and why
# (the SKIP lines of their output); fails when every one selected was.
check_wayland_skips() {
    local build=$1 junit=$2 wayland statuses selected skipped
    wayland=$(tests_labelled "$build" '^wayland$' | sort -u)
    statuses=$(junit_statuses "$junit")
    selected=$(echo "$statuses" | awk '{print $2}' | sort -u | comm -12 - <(echo "$wayland"))
    [ -n "$selected" ] || return 0
    skipped=$(echo "$statuses" | awk '$1 == "notrun" {print $2}' | sort -u | comm -12 - <(echo "$selected"))
    [ -n "$skipped" ] || return 0
    local n m
    n=$(echo "$skipped" | wc -l)
    m=$(echo "$selected" | wc -l)
    grep -o 'SKIP:.*' "$junit" | sed 's/&lt;/</g; s/&gt;/>/g; s/&quot;/"/g; s/&amp;/\&/g' | sort -u >&2 || true
    if [ "$n" -eq "$m" ]; then
        echo "FAILED: all $m Wayland tests were skipped ($(echo "$skipped" | paste -sd' '))" >&2
        return 1
    fi
    echo "SKIPPED: $n of $m Wayland tests ($(echo "$skipped" | paste -sd' '))" >&2
}
