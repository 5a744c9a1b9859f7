#!/usr/bin/env bash
# Installs what is missing, builds a release build in build/ and starts the program.
set -euo pipefail
cd "$(dirname "$0")"
. ./scripts_common.sh
pulse_install_packages
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DPULSE_BUILD_TESTS=OFF -DPULSE_BUILD_BENCH=OFF
cmake --build build --target pulse -j "$(pulse_jobs)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "No display found. The program is built as build/pulse; run it under a virtual display:"
    echo "    xvfb-run -a build/pulse"
    exit 0
fi
exec build/pulse "$@"
