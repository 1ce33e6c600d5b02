#!/usr/bin/env bash
# End-to-end test of the FlightGear link against the real simulator.
#
#   tests/e2e/flightgear.sh [BUILD_DIR]
#
# Starts FlightGear under Xvfb with its property server, flies the aircraft along a track over the
# San Francisco Bay by setting its position, runs lumeridan-flightgear and checks that the lines it
# announced are the ones the simulator shows. BUILD_DIR (default build/e2e) is configured and
# lumeridan-flightgear built there when needed.
#
# Environment:
#   FGFS                      the simulator (default /usr/games/fgfs)
#   LUMERIDAN_E2E_SCREENSHOT  where to save a screenshot of a shown line (default: none)
#   LUMERIDAN_E2E_CACHE       where FlightGear's navigation cache is kept between runs, since
#                             building it takes minutes (default ~/.cache/lumeridan)
#   LUMERIDAN_E2E_WAIT        seconds to wait for the scenery (default 900)
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
BUILD=${1:-build/e2e}
FGFS=${FGFS:-/usr/games/fgfs}
CACHE=${LUMERIDAN_E2E_CACHE:-$HOME/.cache/lumeridan}
WAIT=${LUMERIDAN_E2E_WAIT:-900}
NAVCACHE=navdata_2020_3.cache
FGPROP="python3 $ROOT/tests/e2e/fgprop.py"

say() { echo "e2e: $*"; }
fail() {
    say "FAILED: $*"
    exit 1
}

[ -x "$FGFS" ] || fail "$FGFS not found (Debian package flightgear)"
command -v xvfb-run >/dev/null || fail "xvfb-run not found (Debian package xvfb)"

if [ ! -x "$BUILD/tools/flightgear/lumeridan-flightgear" ]; then
    say "building lumeridan-flightgear in $BUILD"
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMERIDAN_TESTS=OFF \
        -DLUMERIDAN_QT=OFF >/dev/null
    ninja -C "$BUILD" lumeridan-flightgear >/dev/null
fi
TOOL=$ROOT/$BUILD/tools/flightgear/lumeridan-flightgear
[ -x "$TOOL" ] || TOOL=$BUILD/tools/flightgear/lumeridan-flightgear

WORK=$(mktemp -d)
SIM_GROUP=""
TOOL_PID=""
cleanup() {
    [ -n "$TOOL_PID" ] && kill "$TOOL_PID" 2>/dev/null || true
    if [ -n "$SIM_GROUP" ]; then
        kill -TERM -- "-$SIM_GROUP" 2>/dev/null || true
        for _ in $(seq 50); do
            kill -0 -- "-$SIM_GROUP" 2>/dev/null || break
            sleep 0.2
        done
        kill -KILL -- "-$SIM_GROUP" 2>/dev/null || true
    fi
    if [ -s "$WORK/fg-home/$NAVCACHE" ] && [ ! -s "$CACHE/$NAVCACHE" ]; then
        mkdir -p "$CACHE" && cp "$WORK/fg-home/$NAVCACHE" "$CACHE/" || true
    fi
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mkdir -p "$WORK/fg-home" "$WORK/run"
chmod 700 "$WORK/run"
[ -s "$CACHE/$NAVCACHE" ] && cp "$CACHE/$NAVCACHE" "$WORK/fg-home/"
PORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

# The aircraft starts south of San Francisco, heading north, at noon so that a screenshot is
# easy to read.
START=$(date +%s)
say "starting FlightGear (property server on 127.0.0.1:$PORT)"
setsid env DBUS_FATAL_WARNINGS=0 FG_HOME="$WORK/fg-home" XDG_RUNTIME_DIR="$WORK/run" \
    xvfb-run -a -f "$WORK/Xauthority" -s "-screen 0 1024x768x24" \
    "$FGFS" --fdm=null --aircraft=ufo --disable-sound --disable-terrasync \
    --disable-real-weather-fetch --disable-ai-traffic --disable-random-objects \
    --geometry=640x480 --timeofday=noon --httpd="$PORT" \
    --lat=37.62 --lon=-122.40 --altitude=12000 --heading=0 \
    >"$WORK/fgfs.log" 2>&1 &
SIM_GROUP=$!

until [ "$(TIMEOUT=10 $FGPROP "$PORT" get /sim/sceneryloaded 2>/dev/null)" = "true" ]; do
    kill -0 "$SIM_GROUP" 2>/dev/null || { tail -n 30 "$WORK/fgfs.log"; fail "FlightGear ended"; }
    [ $(($(date +%s) - START)) -lt "$WAIT" ] || fail "no scenery after $WAIT s"
    sleep 5
done
say "scenery loaded after $(($(date +%s) - START)) s"

# place LAT LON HEADING: puts the aircraft there at 12000 ft, all four values in one frame.
place() {
    $FGPROP "$PORT" nasal "setprop('/position/latitude-deg', $1);
        setprop('/position/longitude-deg', $2); setprop('/position/altitude-ft', 12000);
        setprop('/orientation/heading-deg', $3);"
}
place 37.62 -122.40 0

# lines_shown: how many lines the tool has announced so far.
lines_shown() { wc -l <"$WORK/shown.txt"; }
wait_for_lines() {
    local count=$1 deadline=$(($(date +%s) + 120))
    while [ "$(lines_shown)" -lt "$count" ]; do
        kill -0 "$TOOL_PID" 2>/dev/null || break
        [ "$(date +%s)" -lt "$deadline" ] || fail "no line $count from the tool within 120 s"
        sleep 0.5
    done
}

say "running lumeridan-flightgear"
"$TOOL" --flightgear "127.0.0.1:$PORT" --data-dir "$ROOT/data" --period 15 --ticks 3 --kinds 1 \
    --range 40 --front-only --display 12 >"$WORK/shown.txt" 2>"$WORK/tool.log" &
TOOL_PID=$!

wait_for_lines 1
# Then along the bay's west shore to the south-east, heading for San Jose.
for step in 1 2 3 4; do
    sleep 2
    place "$(awk -v s=$step 'BEGIN { printf "%.4f", 37.62 - 0.005 * s }')" \
        "$(awk -v s=$step 'BEGIN { printf "%.4f", -122.40 + 0.05 * s }')" $((step * 34))
done
wait "$TOOL_PID" || fail "lumeridan-flightgear failed: $(cat "$WORK/tool.log")"
TOOL_PID=""

# What the simulator shows now: the text of its message tip, read back through a property.
$FGPROP "$PORT" nasal 'setprop("/lumeridan-e2e/shown", canvas.tooltip._text.get("text"));'
SHOWN=$($FGPROP "$PORT" get /lumeridan-e2e/shown)
if [ -n "${LUMERIDAN_E2E_SCREENSHOT:-}" ]; then
    XVFB=$(pgrep -P "$SIM_GROUP" Xvfb)
    DISPLAY_NAME=$(tr '\0' '\n' <"/proc/$XVFB/cmdline" | grep -m1 '^:')
    XAUTHORITY="$WORK/Xauthority" import -window root -display "$DISPLAY_NAME" "$WORK/shot.png"
    convert "$WORK/shot.png" -trim +repage "$LUMERIDAN_E2E_SCREENSHOT"
    say "screenshot saved to $LUMERIDAN_E2E_SCREENSHOT"
fi

say "status: $(grep '^status:' "$WORK/tool.log" | tr '\n' ' ')"
say "lines announced:"
sed 's/^/    /' "$WORK/shown.txt"
say "shown by FlightGear: $SHOWN"

[ "$(lines_shown)" -eq 3 ] || fail "expected 3 lines, got $(lines_shown)"
head -n 1 "$WORK/shown.txt" | grep -q "^Largest City : \[12 o'clock, [0-9]* NM\] San Francisco" ||
    fail "the first line should name San Francisco ahead"
tail -n 1 "$WORK/shown.txt" | grep -q "^Largest City : \[[0-9]* o'clock, [0-9]* NM\] San Jose" ||
    fail "the last line should name San Jose ahead"
[ "$SHOWN" = "$(tail -n 1 "$WORK/shown.txt")" ] || fail "FlightGear shows another text"
grep -q "not shown" "$WORK/tool.log" && fail "a line was not taken: $(cat "$WORK/tool.log")"
say "passed in $(($(date +%s) - START)) s"
