#!/bin/sh
# Runs one Windows program under Wine for ctest and for GoogleTest's test discovery.
#
# The first program of a Wine session starts Wine's service processes, which inherit its standard
# output and error and outlive it by seconds; a caller reading through a pipe would wait for them
# each time. The program's output therefore goes through files, which are replayed afterwards,
# and the exit status is passed on.
out=$(mktemp) || exit 125
err=$(mktemp) || exit 125
wine "$@" >"$out" 2>"$err"
status=$?
cat "$out"
cat "$err" >&2
rm -f "$out" "$err"
exit "$status"
