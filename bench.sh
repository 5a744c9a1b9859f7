#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them all (or those named).
set -euo pipefail
cd "$(dirname "$0")"
. ./scripts_common.sh
pulse_install_packages
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DPULSE_BUILD_TESTS=OFF
cmake --build build-bench -j "$(pulse_jobs)"
export QT_QPA_PLATFORM=offscreen
for b in build-bench/bench/bench_*; do
    # Only the programs: the build also leaves folders named bench_* (their autogen).
    [ -f "$b" ] && [ -x "$b" ] || continue
    if [ $# -gt 0 ]; then
        case " $* " in *" $(basename "$b") "*) ;; *) continue ;; esac
    fi
    echo "== $(basename "$b")"
    "$b"
done
