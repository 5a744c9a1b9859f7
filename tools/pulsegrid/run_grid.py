#!/usr/bin/env python3
"""Runs the whole acceptance grid at the panel's defaults (or at --filters) and prints the
table of cases and the summary per method and sensor kind.

    tools/pulsegrid/run_grid.py [--build build-release] [--subset] [--filters "lf1=4 ..."]

Build the command in a Release folder first:
    cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release
    cmake --build build-release -j 3 --target pulse-grid
"""

import argparse

import gridlib


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build-release")
    ap.add_argument("--subset", action="store_true", help="only the CI part of the grid")
    ap.add_argument("--filters", help="filter page settings instead of the defaults")
    ap.add_argument("--processes", type=int, default=gridlib.MAX_PROCESSES)
    a = ap.parse_args()
    args = ["--subset"] if a.subset else []
    if a.filters:
        args += ["--filters", a.filters]
    rows = gridlib.run(gridlib.find_command(a.build), args, a.processes)
    print("| case | done | s | beats (true) | rate shown (true) | rate err % | worst % | corr | rejects sym/cor/rate "
          "| trace p-p mV | peak mV | period err % | beat levels |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|---|")
    for r in sorted(rows, key=lambda r: r["case"]):
        print(r["line"])
    print()
    print("\n".join(gridlib.summary_lines(rows)))


if __name__ == "__main__":
    main()
