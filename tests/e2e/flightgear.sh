#!/usr/bin/env bash
# End-to-end test of the FlightGear link against the real simulator.
#
#   tests/e2e/flightgear.sh [BUILD_DIR]
#
# Starts FlightGear under Xvfb with its property server, flies the aircraft along a track over the
# San Francisco Bay by setting its position, runs lumeridan-cli --link flightgear and checks that
# the lines it announced are the ones the simulator shows. BUILD_DIR (default build/e2e) is
# configured and lumeridan-cli built there when needed.
#
# Environment: LUMERIDAN_E2E_SCREENSHOT, where to save a screenshot of a shown line (default:
# none); and those of fgsim.sh (FGFS, LUMERIDAN_E2E_CACHE, LUMERIDAN_E2E_WAIT).
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
BUILD=${1:-build/e2e}

say() { echo "e2e: $*"; }
fail() {
    say "FAILED: $*"
    exit 1
}

if [ ! -x "$BUILD/app/cli/lumeridan-cli" ]; then
    say "building lumeridan-cli in $BUILD"
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMERIDAN_TESTS=OFF \
        -DLUMERIDAN_QT=OFF >/dev/null
    ninja -C "$BUILD" lumeridan-cli >/dev/null
fi
TOOL=$(cd "$BUILD" && pwd)/app/cli/lumeridan-cli

# shellcheck source=tests/e2e/fgsim.sh
. "$ROOT/tests/e2e/fgsim.sh"
TOOL_PID=""
on_exit() { [ -z "$TOOL_PID" ] || kill "$TOOL_PID" 2>/dev/null || true; }
start_flightgear
place 37.62 -122.40 0

# lines_shown: how many lines the program has announced so far; none while the file is missing.
lines_shown() {
    if [ -f "$WORK/shown.txt" ]; then wc -l <"$WORK/shown.txt"; else echo 0; fi
}
# wait_for_lines COUNT: until the file holds COUNT lines; fails when the program ends first or
# no such line comes within 120 s.
wait_for_lines() {
    local count=$1 deadline=$(($(date +%s) + 120)) shown
    while true; do
        shown=$(lines_shown)
        [ "$shown" -lt "$count" ] || return 0
        kill -0 "$TOOL_PID" 2>/dev/null ||
            fail "lumeridan-cli ended after $shown of $count lines: $(cat "$WORK/tool.log")"
        [ "$(date +%s)" -lt "$deadline" ] || fail "no line $count from lumeridan-cli within 120 s"
        sleep 0.5
    done
}

# Console mode runs until it is stopped: the first line comes one period after its start, and
# SIGTERM after the third ends it cleanly (exit status 0).
say "running lumeridan-cli --link flightgear"
"$TOOL" --link flightgear --flightgear "127.0.0.1:$PORT" --data-dir "$ROOT/data" --period 15 \
    --kinds largest-city --range 40 --front-only --display 12 >"$WORK/shown.txt" \
    2>"$WORK/tool.log" &
TOOL_PID=$!

wait_for_lines 1
# Then along the bay's west shore to the south-east, heading for San Jose.
for step in 1 2 3 4; do
    sleep 2
    place "$(awk -v s=$step 'BEGIN { printf "%.4f", 37.62 - 0.005 * s }')" \
        "$(awk -v s=$step 'BEGIN { printf "%.4f", -122.40 + 0.05 * s }')" $((step * 34))
done
wait_for_lines 3
kill -0 "$TOOL_PID" 2>/dev/null || fail "lumeridan-cli ended early: $(cat "$WORK/tool.log")"
kill -TERM "$TOOL_PID"
wait "$TOOL_PID" || fail "lumeridan-cli failed: $(cat "$WORK/tool.log")"
TOOL_PID=""

SHOWN=$(shown_by_flightgear)
[ -z "${LUMERIDAN_E2E_SCREENSHOT:-}" ] || screenshot "$LUMERIDAN_E2E_SCREENSHOT"

say "status: $(tr '\n' ' ' <"$WORK/tool.log")"
say "lines announced:"
sed 's/^/    /' "$WORK/shown.txt"
say "shown by FlightGear: $SHOWN"

[ "$(lines_shown)" -eq 3 ] || fail "expected 3 lines, got $(lines_shown)"
head -n 1 "$WORK/shown.txt" | grep -q "^Largest City : \[12 o'clock, [0-9]* NM\] San Francisco" ||
    fail "the first line should name San Francisco ahead"
tail -n 1 "$WORK/shown.txt" | grep -q "^Largest City : \[[0-9]* o'clock, [0-9]* NM\] San Jose" ||
    fail "the last line should name San Jose ahead"
[ "$SHOWN" = "$(tail -n 1 "$WORK/shown.txt")" ] || fail "FlightGear shows another text"
grep -q "^Lost connection" "$WORK/tool.log" && fail "the link lost FlightGear: $(cat "$WORK/tool.log")"
say "passed in $(($(date +%s) - START)) s"
