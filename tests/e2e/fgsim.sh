# Sourced by the end-to-end scripts: starts FlightGear under Xvfb with its property server, and
# stops it again when the script ends.
#
# Needs ROOT (the repository) and the functions say and fail. After start_flightgear: WORK (a
# private directory, removed at the end), PORT (the property server), SIM_GROUP (the simulator's
# process group), FGPROP (the property client), and place LAT LON HEADING.
#
# Environment:
#   FGFS                 the simulator (default /usr/games/fgfs)
#   LUMERIDAN_E2E_CACHE  where FlightGear's navigation cache is kept between runs, since building
#                        it takes minutes (default ~/.cache/lumeridan)
#   LUMERIDAN_E2E_WAIT   seconds to wait for the scenery (default 900)

FGFS=${FGFS:-/usr/games/fgfs}
CACHE=${LUMERIDAN_E2E_CACHE:-$HOME/.cache/lumeridan}
WAIT=${LUMERIDAN_E2E_WAIT:-900}
NAVCACHE=navdata_2020_3.cache
FGPROP="python3 $ROOT/tests/e2e/fgprop.py"

[ -x "$FGFS" ] || fail "$FGFS not found (Debian package flightgear)"
command -v xvfb-run >/dev/null || fail "xvfb-run not found (Debian package xvfb)"

WORK=$(mktemp -d)
SIM_GROUP=""
# Extra clean-up of the sourcing script, run first.
on_exit() { :; }
cleanup() {
    on_exit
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

# The aircraft starts south of San Francisco, heading north, at noon so that a screenshot is
# easy to read.
start_flightgear() {
    mkdir -p "$WORK/fg-home" "$WORK/run"
    chmod 700 "$WORK/run"
    [ -s "$CACHE/$NAVCACHE" ] && cp "$CACHE/$NAVCACHE" "$WORK/fg-home/"
    PORT=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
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
}

# The text of the simulator's message tip, read back through a property.
shown_by_flightgear() {
    $FGPROP "$PORT" nasal 'setprop("/lumeridan-e2e/shown", canvas.tooltip._text.get("text"));'
    $FGPROP "$PORT" get /lumeridan-e2e/shown
}

# screenshot FILE: the simulator's screen, trimmed.
screenshot() {
    local xvfb display_name
    xvfb=$(pgrep -P "$SIM_GROUP" Xvfb)
    display_name=$(tr '\0' '\n' <"/proc/$xvfb/cmdline" | grep -m1 '^:')
    XAUTHORITY="$WORK/Xauthority" import -window root -display "$display_name" "$WORK/shot.png"
    convert "$WORK/shot.png" -trim +repage "$1"
    say "screenshot saved to $1"
}

# place LAT LON HEADING: puts the aircraft there at 12000 ft, all four values in one frame.
place() {
    $FGPROP "$PORT" nasal "setprop('/position/latitude-deg', $1);
        setprop('/position/longitude-deg', $2); setprop('/position/altitude-ft', 12000);
        setprop('/orientation/heading-deg', $3);"
}
