#!/usr/bin/env bash
# Builds the Qt-free thread tests with ThreadSanitizer in build-tsan and runs them (the
# ctest label "tsan"; see tests/tsan.cmake). Only those tests and the layers they link
# are compiled.
set -euo pipefail
cd "$(dirname "$0")/.."
. ./scripts_common.sh
pulse_install_packages
BUILD=build-tsan
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPULSE_SHARED_LAYERS=ON -DPULSE_TSAN=ON \
    -DPULSE_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j "${PULSE_JOBS:-$(pulse_jobs)}" --target tsan_tests
cd "$BUILD"
ctest -L tsan --output-on-failure -j "${PULSE_JOBS:-$(pulse_jobs)}" --timeout 600
