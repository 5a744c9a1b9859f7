#!/usr/bin/env bash
# A walk through the real program for a person to look at, not for CI: under a virtual X
# server with a window manager, (1) the program itself with the sensor simulator, driven by
# keys through xdotool, and (2) the journey tests (tests/app/journeys) on the same kind of
# display, at 1280x800 and 1920x1080, each step leaving a picture. Pictures are looked at,
# never compared.
#
#   tools/walkthrough/run.sh [output folder]      (default: walkthrough-shots/)
#
# PULSE_WALKTHROUGH_BUILD: the build folder (default build-walkthrough, configured here
# when missing); PULSE_WALKTHROUGH_DISPLAY: the first display number (default 70);
# PULSE_WALKTHROUGH_FILTER: the journeys to run (a gtest filter, default all);
# PULSE_WALKTHROUGH_JOBS: build jobs (default: every core).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/../.." && pwd)"
cd "$ROOT"
. ./scripts_common.sh
PULSE_PACKAGES="$PULSE_PACKAGES openbox xdotool imagemagick x11-utils"
pulse_install_packages

BUILD="${PULSE_WALKTHROUGH_BUILD:-build-walkthrough}"
OUT="$(mkdir -p "${1:-walkthrough-shots}" && cd "${1:-walkthrough-shots}" && pwd)"
DISPLAY_NUMBER="${PULSE_WALKTHROUGH_DISPLAY:-70}"
FILTER="${PULSE_WALKTHROUGH_FILTER:-*}"
JOBS="${PULSE_WALKTHROUGH_JOBS:-$(pulse_jobs)}"

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
    cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi
cmake --build "$BUILD" -j "$JOBS" --target pulse pulse-sensor-sim pulse_manual

WORK="$(mktemp -d)"
PIDS=()
cleanup() {
    for ((i = ${#PIDS[@]} - 1; i >= 0; i--)); do
        kill "${PIDS[i]}" 2>/dev/null || true
        wait "${PIDS[i]}" 2>/dev/null || true
    done
    PIDS=()
}
trap 'cleanup; rm -rf "$WORK"' EXIT

# Waits up to $2 seconds for the command in $1 to succeed.
wait_until() {
    local deadline=$((SECONDS + $2))
    until eval "$1" >/dev/null 2>&1; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.2
    done
}

# A virtual X server of that size with the window manager on display $1.
start_display() {
    local number="$1" size="$2"
    Xvfb ":$number" -screen 0 "${size}x24" -nolisten tcp >"$WORK/xvfb-$number.log" 2>&1 &
    PIDS+=($!)
    export DISPLAY=":$number"
    wait_until "xdpyinfo" 20 || { echo "Xvfb on :$number did not start"; exit 1; }
    openbox >"$WORK/openbox-$number.log" 2>&1 &
    PIDS+=($!)
    wait_until "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q window" 20 ||
        { echo "the window manager did not start"; exit 1; }
}

shot() { import -window root "$OUT/$1.png"; echo "  $1.png"; }

# --- 1. The program itself, as a user starts it, with the simulated sensor -------------------
echo "The program with the simulator on :$DISPLAY_NUMBER (1600x1000):"
start_display "$DISPLAY_NUMBER" 1600x1000
"$BUILD/tools/sensorsim/pulse-sensor-sim" >"$WORK/sim.out" 2>&1 &
PIDS+=($!)
wait_until "test -s $WORK/sim.out" 10 || { echo "the simulator did not start"; exit 1; }
PORT="$(head -n 1 "$WORK/sim.out")"
# The program keeps its archive and settings next to itself: a copy in a folder of its own.
mkdir -p "$WORK/program"
cp "$BUILD/pulse" "$WORK/program/"
cp -r "$BUILD/manual" "$WORK/program/" 2>/dev/null || true
PULSE_EXTRA_PORTS="$PORT" "$WORK/program/pulse" >"$WORK/program.log" 2>&1 &
PROGRAM=$!
PIDS+=($PROGRAM)
wait_until "xdotool search --onlyvisible --pid $PROGRAM --name ." 30 ||
    { echo "the program showed no window"; cat "$WORK/program.log"; exit 1; }
sleep 2 # the start-up step opens the archive; a picture is all that waits on it
shot program_01_start
# The scanner finds the simulator within a few seconds (a tab with its port).
sleep 8
shot program_02_sensor_found
xdotool key --clearmodifiers F1
sleep 1.5
shot program_03_help
xdotool key --clearmodifiers alt+d
sleep 1.5
shot program_04_sensor_panel
xdotool key --clearmodifiers Escape
WIN="$(xdotool search --onlyvisible --pid "$PROGRAM" --name . | head -n 1)"
xdotool windowactivate --sync "$WIN" 2>/dev/null || true
xdotool key --clearmodifiers alt+x
wait_until "! kill -0 $PROGRAM" 20 || echo "  (the program did not end on Alt+X)"
shot program_05_after_exit
cleanup

# --- 2. The journeys through the test fixture, on each screen size ---------------------------
number=$((DISPLAY_NUMBER + 1))
for size in 1280x800 1920x1080; do
    echo "Journeys at $size on :$number:"
    if ! cmake --build "$BUILD" -j "$JOBS" --target "app_journeys_$size" >"$WORK/build-$size.log" 2>&1; then
        echo "  the journey tests did not build (see below); no pictures at $size"
        tail -n 20 "$WORK/build-$size.log"
        continue
    fi
    start_display "$number" "$size"
    mkdir -p "$OUT/$size"
    set +e
    QT_QPA_PLATFORM=xcb PULSE_JOURNEY_SHOTS="$OUT/$size" \
        "$BUILD/tests/app_journeys_$size" --gtest_filter="$FILTER" >"$OUT/$size/journeys.log" 2>&1
    status=$?
    set -e
    echo "  $(ls "$OUT/$size" | grep -c '\.png$') pictures in $OUT/$size (journeys: exit $status, log journeys.log)"
    cleanup
    number=$((number + 1))
done
echo "Pictures in $OUT"
