#!/usr/bin/env bash
# End-to-end test of the settings dialog's FlightGear link against the real simulator.
#
#   tests/e2e/flightgear-dialog.sh [BUILD_DIR]
#
# Starts FlightGear (fgsim.sh) and the Qt dialog on a free display of its own, chooses
# "FlightGear", sets the period to 15 s and presses "Set!" with the mouse, and checks that the
# simulator then shows a line about San Francisco ahead. BUILD_DIR (default build/e2e-dialog) is
# configured and lumeridan built there when needed. Needs xdotool and imagemagick besides
# fgsim.sh's packages. The clicks are placed for Qt's default font on a 96 dpi Xvfb screen, as
# here.
#
# Environment: LUMERIDAN_E2E_SCREENSHOT, where to save a screenshot of the dialog after "Set!"
# (default: none); and those of fgsim.sh.
set -euo pipefail
cd "$(dirname "$0")/../.."
ROOT=$PWD
BUILD=${1:-build/e2e-dialog}

say() { echo "e2e: $*"; }
fail() {
    say "FAILED: $*"
    exit 1
}

command -v xdotool >/dev/null || fail "xdotool not found (Debian package xdotool)"
if [ ! -x "$BUILD/app/qt/lumeridan" ]; then
    say "building lumeridan in $BUILD"
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DLUMERIDAN_TESTS=OFF \
        -DLUMERIDAN_QT=ON >/dev/null
    ninja -C "$BUILD" lumeridan >/dev/null
fi
APP=$(cd "$BUILD" && pwd)/app/qt/lumeridan

# shellcheck source=tests/e2e/fgsim.sh
. "$ROOT/tests/e2e/fgsim.sh"
APP_PID=""
DIALOG_XVFB=""
on_exit() {
    [ -z "$APP_PID" ] || kill "$APP_PID" 2>/dev/null || true
    [ -z "$DIALOG_XVFB" ] || kill "$DIALOG_XVFB" 2>/dev/null || true
}
start_flightgear
place 37.62 -122.40 0

say "starting the dialog"
# On a display of its own: Xvfb picks a free display number and writes it once it accepts
# clients, so two runs at once never share one and nothing waits a fixed time.
exec 3>"$WORK/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 >/dev/null 2>&1 &
DIALOG_XVFB=$!
exec 3>&-
for _ in $(seq 100); do
    [ ! -s "$WORK/display" ] || break
    kill -0 "$DIALOG_XVFB" 2>/dev/null || fail "Xvfb did not start"
    sleep 0.1
done
[ -s "$WORK/display" ] || fail "Xvfb gave no display within 10 s"
DISPLAY=":$(head -n 1 "$WORK/display")"
export DISPLAY
"$APP" --flightgear "127.0.0.1:$PORT" --data-dir "$ROOT/data" >"$WORK/app.log" 2>&1 &
APP_PID=$!
WINDOW=""
for _ in $(seq 20); do
    WINDOW=$(xdotool search --name "Lumeridan V1.0" 2>/dev/null | head -n 1 || true)
    [ -z "$WINDOW" ] || break
    sleep 0.5
done
[ -n "$WINDOW" ] || fail "the dialog did not open: $(cat "$WORK/app.log")"
eval "$(xdotool getwindowgeometry --shell "$WINDOW")"

# click X Y [COUNT]: clicks at X, Y inside the dialog.
click() {
    xdotool mousemove $((X + $1)) $((Y + $2)) click --repeat "${3:-1}" 1
    sleep 0.3
}
click 47 69     # "FlightGear"
click 304 233 3 # the period box, its whole text selected
xdotool type --delay 50 15
sleep 0.3
click 64 405 # "Set!"
[ -z "${LUMERIDAN_E2E_SCREENSHOT:-}" ] || import -window "$WINDOW" "$LUMERIDAN_E2E_SCREENSHOT"

say "waiting for the first announcement (one 15 s period)"
SHOWN=""
for _ in $(seq 30); do
    sleep 2
    SHOWN=$(shown_by_flightgear 2>/dev/null || true)
    case "$SHOWN" in "Largest City : "*) break ;; esac
done
say "shown by FlightGear: $SHOWN"
grep -q "^Largest City : \[12 o'clock, [0-9]* NM\] San Francisco" <<<"$SHOWN" ||
    fail "FlightGear does not show San Francisco ahead"
say "passed in $(($(date +%s) - START)) s"
