#!/usr/bin/env bash
# Runs the real-time tests (pseudo-terminals, timers, threads: the ctest label "realtime")
# many times in a row while every core is kept busy, in the sanitizer build of test.sh.
#     tests/stress.sh [repetitions]      (20 by default)
# Each test runs until it has passed that many times or fails once; the script fails when
# any test failed.
set -euo pipefail
cd "$(dirname "$0")/.."
. ./scripts_common.sh
pulse_install_packages
REPEAT="${1:-20}"
BUILD="${PULSE_STRESS_BUILD:-build-asan}"
JOBS="$(pulse_jobs)"
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPULSE_SHARED_LAYERS=ON -DPULSE_SANITIZE=ON >/dev/null
cmake --build "$BUILD" -j "$JOBS" --target realtime_tests

export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# One busy loop per core, ended with the script however it ends.
load_pids=()
stop_load() {
    for pid in "${load_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
}
trap stop_load EXIT
for _ in $(seq "$(nproc)"); do
    (while :; do :; done) &
    load_pids+=("$!")
done

cd "$BUILD"
start=$(date +%s)
ctest -L realtime -j "$JOBS" --timeout 600 --repeat "until-fail:$REPEAT" --output-on-failure
echo "stress: every real-time test passed $REPEAT times under full load in $(( $(date +%s) - start )) s"
