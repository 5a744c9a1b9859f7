#!/usr/bin/env python3
"""Searches the filter page's settings (stages on or off, their lengths and the gain,
within the controls' ranges) for the ones under which the most simulated pulses record,
with the true rate and shape: coordinate descent over the settings on the grid's search
part (per method, sensor kind and rate the roughest and a mixed case), then the best few
over the whole grid. Prints every trial and the ranking.

    tools/pulsegrid/search_filters.py [--build build-release] [--start "hf1=8 ku=0.005"]
                                      [--passes 2] [--final 3]

At most three processes at a time (the machine is shared).
"""

import argparse

import gridlib

# Values tried per setting; 0 switches the stage off. The gain's edit takes three decimals.
AXES = {
    "hf1": [0, 2, 4, 6, 8, 10, 12, 16, 24],
    "lf1": [0, 2, 4, 6, 8, 12, 16, 24],
    "hf2": [0, 4, 8, 16],
    "lf2": [0, 4, 8, 16],
    "s0": [0, 50, 100, 250, 500, 1000],
    "s1": [0, 4, 8, 16],
    "ku": [0.001, 0.002, 0.003, 0.004, 0.005, 0.007, 0.01, 0.02, 0.05, 0.1, 0.2, 0.3, 0.5, 1.0],
    "inv": [0, 1],
}


def text(settings):
    return " ".join(f"{k}={v}" for k, v in sorted(settings.items()) if v or k == "ku")


def score(rows):
    """Per method: the share completed, plus half the shares with the true rate, with the
    true shape (of all cases, so that a case that does not complete counts against both) and
    with a live trace a user can see (a quarter of the chart's axis, inside it)."""
    total = 0.0
    for method in {r["method"] for r in rows}:
        sel = [r for r in rows if r["method"] == method]
        done = [r for r in sel if r["done"]]
        n = len(sel)
        total += len(done) / n
        total += 0.5 * sum(1 for r in done if r["rate_error"] <= 3.0) / n
        total += 0.5 * sum(1 for r in done if r["correlation"] >= 0.9) / n
        total += 0.5 * sum(1 for r in sel if gridlib.trace_ok(r)) / n
    return total


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default="build-release")
    ap.add_argument("--start", default="hf1=8 ku=0.005")
    ap.add_argument("--passes", type=int, default=2)
    ap.add_argument("--final", type=int, default=3, help="how many of the best to run on the whole grid")
    ap.add_argument("--axes", help="comma-separated subset of " + ",".join(AXES))
    ap.add_argument("--values", help='values to try instead, e.g. "hf1=4,8,12 ku=0.003,0.005"')
    a = ap.parse_args()
    command = gridlib.find_command(a.build)
    axes = {k: AXES[k] for k in a.axes.split(",")} if a.axes else dict(AXES)
    if a.values:
        axes = {}
        for item in a.values.split():
            k, vs = item.split("=")
            axes[k] = [float(v) if "." in v else int(v) for v in vs.split(",")]

    cache = {}

    def trial(settings):
        key = text(settings)
        if key not in cache:
            rows = gridlib.run(command, ["--search", "--filters", key])
            cache[key] = (score(rows), rows)
            print(f"{cache[key][0]:.3f}  {key}", flush=True)
        return cache[key][0]

    best = {k: 0 for k in AXES}
    best["ku"] = 1.0
    for item in a.start.split():
        k, v = item.split("=")
        best[k] = float(v) if "." in v else int(v)
    best_score = trial(best)
    for _ in range(a.passes):
        improved = False
        for axis, values in axes.items():
            for v in values:
                cand = dict(best, **{axis: v})
                s = trial(cand)
                if s > best_score + 1e-9:
                    best, best_score, improved = cand, s, True
        if not improved:
            break

    ranked = sorted(cache.items(), key=lambda kv: -kv[1][0])
    print("\nbest on the search part:")
    for key, (s, _) in ranked[:10]:
        print(f"  {s:.3f}  {key}")
    print("\nover the whole grid:")
    for key, _ in ranked[:a.final] if a.final > 0 else []:
        rows = gridlib.run(command, ["--filters", key])
        print(f"\n{key}: score {score(rows):.3f}")
        print("\n".join(gridlib.summary_lines(rows)))


if __name__ == "__main__":
    main()
