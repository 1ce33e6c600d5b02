#!/bin/sh
# Runs one Windows program under Wine for ctest and for GoogleTest's test discovery.
#
# The first program of a Wine session starts Wine's service processes, which inherit its standard
# output and error and outlive it by seconds; a caller reading through a pipe would wait for them
# each time. The program's output therefore goes through files, which are replayed afterwards,
# and the exit status is passed on.
#
# Now and then, with many programs starting at once, Wine fails to start one: it ends at once with
# a failure and not a byte of output (every test program prints before anything else). Such a
# program is started once more, and the first start's status is reported.
out=$(mktemp) || exit 125
err=$(mktemp) || exit 125
wine "$@" >"$out" 2>"$err"
status=$?
if [ "$status" -ne 0 ] && [ ! -s "$out" ] && [ ! -s "$err" ]; then
    echo "wine-run: $1 ended with status $status and no output; starting it once more" >&2
    wine "$@" >"$out" 2>"$err"
    status=$?
fi
cat "$out"
cat "$err" >&2
rm -f "$out" "$err"
exit "$status"
