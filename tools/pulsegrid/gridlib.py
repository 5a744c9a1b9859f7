"""Runs the acceptance grid command (tests' pulse-grid) in a few processes and reads its
table: shared by run_grid.py and search_filters.py."""

import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

# Other engineers share the machine: never more than three processes at a time.
MAX_PROCESSES = 3


def find_command(build):
    path = os.path.join(build, "tests", "pulse-grid")
    if not os.access(path, os.X_OK):
        sys.exit(f"no {path}: build it first (cmake --build {build} --target pulse-grid)")
    return path


def run(command, args, processes=MAX_PROCESSES):
    """Rows of the table (dicts), in the grid's order within each part."""
    processes = max(1, min(processes, MAX_PROCESSES))

    def part(i):
        out = subprocess.run([command, *args, "--part", f"{i}/{processes}"],
                             check=True, capture_output=True, text=True).stdout
        return [parse_row(line) for line in out.splitlines() if line.startswith("| ") and "---" not in line
                and not line.startswith("| case")]

    with ThreadPoolExecutor(processes) as pool:
        parts = list(pool.map(part, range(processes)))
    rows = []
    for p in parts:
        rows.extend(p)
    return rows


def parse_row(line):
    cells = [c.strip() for c in line.strip().strip("|").split("|")]
    beats, true_beats = cells[3].replace(")", "").split("(")
    shown, true_rate = cells[4].replace(")", "").split("(")
    sym, cor, rate = cells[8].split("/")
    return {
        "case": cells[0],
        "method": cells[0].split()[0],
        "sensor": cells[0].split()[1],
        "done": cells[1] == "yes",
        "seconds": float(cells[2]),
        "beats": int(beats),
        "true_beats": int(true_beats),
        "shown_rate": float(shown),
        "true_rate": float(true_rate),
        "rate_error": float(cells[5]),
        "worst_rate_error": float(cells[6]),
        "correlation": float(cells[7]),
        "rejects": (int(sym), int(cor), int(rate)),
        "trace": float(cells[9]),
        "peak": float(cells[10]),
        "period_error": float(cells[11]),
        "beat_levels": float(cells[12]),
        "line": line.rstrip(),
    }


def trace_ok(row):
    """The live trace spans a quarter of the chart's default axis and stays inside it."""
    return row["trace"] >= 350.0 and row["peak"] <= 700.0


def summarise(rows):
    """Per method: share completed, share of completed within 3 % of the rate and with a
    correlation of at least 0.9."""
    out = {}
    for key in sorted({(r["method"], r["sensor"]) for r in rows} | {(r["method"], "all") for r in rows}):
        method, sensor = key
        sel = [r for r in rows if r["method"] == method and (sensor == "all" or r["sensor"] == sensor)]
        done = [r for r in sel if r["done"]]
        out[key] = {
            "cases": len(sel),
            "completed": len(done),
            "rate_ok": sum(1 for r in done if r["rate_error"] <= 3.0),
            "shape_ok": sum(1 for r in done if r["correlation"] >= 0.9),
            "seconds": sum(r["seconds"] for r in done) / len(done) if done else 0.0,
            "worst_rate": max((r["rate_error"] for r in done), default=0.0),
            "lowest_corr": min((r["correlation"] for r in done), default=0.0),
            "trace_ok": sum(1 for r in sel if trace_ok(r)),
            "lowest_trace": min((r["trace"] for r in sel), default=0.0),
            "highest_peak": max((r["peak"] for r in sel), default=0.0),
            "period_ok": sum(1 for r in done if r["period_error"] <= 3.0),
            "fewest_levels": min((r["beat_levels"] for r in done), default=0.0),
        }
    return out


def summary_lines(rows):
    lines = []
    for (method, sensor), s in summarise(rows).items():
        pct = lambda a, b: 100.0 * a / b if b else 0.0
        lines.append(
            f"| {method} | {sensor} | {s['completed']}/{s['cases']} ({pct(s['completed'], s['cases']):.0f} %) "
            f"| {s['seconds']:.1f} | {pct(s['rate_ok'], s['completed']):.0f} % (worst {s['worst_rate']:.1f} %) "
            f"| {pct(s['shape_ok'], s['completed']):.0f} % (lowest {s['lowest_corr']:.3f}) "
            f"| {pct(s['trace_ok'], s['cases']):.0f} % (p-p {s['lowest_trace']:.0f} mV up, peak {s['highest_peak']:.0f} mV) "
            f"| {period_text(method, s)} | {s['fewest_levels']:.0f} |")
    return ["| method | sensor | completed | mean s | rate within 3 % | correlation >= 0.9 | trace ok "
            "| period one beat | beat levels (fewest) |",
            "|---|---|---|---|---|---|---|---|---|"] + lines


def period_text(method, s):
    if method != "trigram":
        return "-"
    return f"{s['period_ok']}/{s['completed']}"
