#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer + UBSan and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
. ./scripts_common.sh
pulse_install_packages
BUILD=build-asan
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPULSE_SHARED_LAYERS=ON -DPULSE_SANITIZE=ON
cmake --build "$BUILD" -j "$(pulse_jobs)"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The thread tests under ThreadSanitizer first, in a build of their own; then everything.
tests/tsan.sh
cd "$BUILD"
ctest --output-on-failure -j "$(pulse_jobs)" --timeout 600
