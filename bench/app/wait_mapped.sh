#!/usr/bin/env bash
# Starts PROGRAM, returns once a visible window titled exactly TITLE is on the
# X display, then ends the program. Timed from outside, both sides the same way.
#   wait_mapped.sh TITLE PROGRAM [ARGS...]
title=$1
shift
"$@" >/dev/null 2>&1 &
pid=$!
until xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || { echo "wait_mapped: $1 ended early" >&2; exit 1; }
done
kill "$pid"
wait "$pid" 2>/dev/null
exit 0
