#!/usr/bin/env python3
"""The summary of `make bench`: one line per benchmark of the targets table, met or missed.

usage: tools/bench_summary.py TARGETS_TSV RESULTS_DIR

RESULTS_DIR holds what each bench_* program wrote: <program>.json (Google Benchmark's JSON, from
--benchmark_out) or, for a program that times pairs itself, <program>.txt (its standard output).
The table (bench/targets.tsv) has one benchmark a line, tab-separated:

    program  benchmark  measure  target

  measure  real (real_time), cpu (cpu_time), a counter the benchmark reports (cpu_less_flushes,
           peak_MB, ...) or, for a .txt result, the name of a ratio the program prints
           ("ratio wall 1.12" is the measure wall_ratio)
  target   an operator (<, <=, >, >=) and a value: a time ("< 1 s", "<= 50 ms", "< 250 us"), a plain
           number in the counter's own unit ("< 200" MB, ">= 20000" keys/s), or a ratio to another
           benchmark of the same program, measured alike ("< 3x BM_ReadSerSizedSetOnce"), or a
           time beyond another's ("< 20 ms over BM_Cost80x30000<float>")

Lines starting with '#' and blank lines are skipped. Where a benchmark ran with repetitions its
median is taken. Exit status 1 when a target is missed, or a benchmark of a program that ran has
no result (the table names one the program no longer has); 2 when the table cannot be read.
"""
import json
import os
import re
import statistics
import sys

SECONDS = {"ns": 1e-9, "us": 1e-6, "µs": 1e-6, "ms": 1e-3, "s": 1.0}
OPERATORS = {"<": lambda a, b: a < b, "<=": lambda a, b: a <= b, ">": lambda a, b: a > b,
             ">=": lambda a, b: a >= b}
TARGET = re.compile(r"^(<=|>=|<|>)\s*([0-9.]+)\s*(?:x\s+(?P<ratio>\S+)|(?P<unit>ns|us|µs|ms|s)?"
                    r"(?:\s+over\s+(?P<over>\S+))?)\s*$")
# Parts of a run's name that say how it was run, not which benchmark it is.
RUN_PARTS = re.compile(r"/(process_time|real_time|manual_time|iterations:\d+|repeats:\d+|min_time:[^/]+|"
                       r"min_warmup_time:[^/]+|threads:\d+)")


class TableError(Exception):
    pass


def parse_target(text):
    m = TARGET.match(text.strip())
    if not m:
        raise TableError("target %r is not an operator and a value" % text)
    op, number, unit = m.group(1), float(m.group(2)), m.group("unit")
    if m.group("ratio"):
        return {"op": op, "value": number, "anchor": m.group("ratio"), "unit": "x", "over": False}
    return {"op": op, "value": number * SECONDS[unit] if unit else number, "anchor": m.group("over"),
            "unit": "time" if unit else "", "over": True}


def read_table(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            fields = line.split("\t")
            if len(fields) < 4:
                raise TableError("%s:%d: four tab-separated fields expected" % (path, number))
            program, name, measure, target = (x.strip() for x in fields[:4])
            try:
                rows.append({"program": program, "name": name, "measure": measure,
                             "target": parse_target(target), "text": target})
            except TableError as e:
                raise TableError("%s:%d: %s" % (path, number, e))
    return rows


def benchmark_name(run):
    return RUN_PARTS.sub("", run.get("run_name") or run["name"])


def json_results(path):
    """{benchmark name: [runs]}: the median aggregate where there is one, else every iteration."""
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    medians, iterations = {}, {}
    for run in data.get("benchmarks", []):
        if run.get("error_occurred"):
            iterations.setdefault(benchmark_name(run), []).append(dict(run, failed=True))
        elif run.get("run_type") == "aggregate":
            if run.get("aggregate_name") == "median":
                medians[benchmark_name(run)] = [run]
        else:
            iterations.setdefault(benchmark_name(run), []).append(run)
    for name, runs in iterations.items():
        if any(r.get("failed") for r in runs):
            medians[name] = runs  # a failed run is reported as such
        else:
            medians.setdefault(name, runs)
    return medians


def measured(runs, measure):
    """The measure of a benchmark's runs (their median), in seconds for times; None if absent."""
    if any(r.get("failed") for r in runs):
        return None
    values = []
    for run in runs:
        if measure in ("real", "cpu"):
            scale = SECONDS.get(run.get("time_unit", "ns"), 1e-9)
            values.append(run["real_time" if measure == "real" else "cpu_time"] * scale)
        elif measure in run:
            values.append(float(run[measure]))
    return statistics.median(values) if values else None


def text_results(path):
    """Ratios a pair program printed: "ratio wall 1.12 (pair ratios: median 1.10, ...), processor
    1.30" gives wall_ratio, median_ratio (of the pairs' ratios) and processor_ratio; the first such
    line counts (the program beside the minimal one)."""
    found = {}
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = re.match(r"\s*ratio\s+(.*)", line)
            if not m:
                continue
            for kind, value in re.findall(r"(\w+) ([0-9]+\.[0-9]+)", m.group(1)):
                found.setdefault(kind + "_ratio", float(value))
            break
    return found


def show(value, unit):
    if value is None:
        return "no result"
    if unit == "time":
        for name, scale in (("s", 1.0), ("ms", 1e-3), ("us", 1e-6)):
            if value >= scale:
                return "%.3g %s" % (value / scale, name)
        return "%.3g ns" % (value / 1e-9)
    if unit == "x":
        return "%.2fx" % value
    return "%.4g" % value


def summarize(rows, results_dir, out=sys.stdout):
    """Prints one line per row; returns (met, missed, not run) counts."""
    cache = {}
    met = missed = absent = 0
    for row in rows:
        program, target = row["program"], row["target"]
        if program not in cache:
            json_path = os.path.join(results_dir, program + ".json")
            text_path = os.path.join(results_dir, program + ".txt")
            if os.path.exists(json_path):
                cache[program] = ("json", json_results(json_path))
            elif os.path.exists(text_path):
                cache[program] = ("text", text_results(text_path))
            else:
                cache[program] = (None, {})
        kind, results = cache[program]
        label = "%s %s (%s %s)" % (program, row["name"], row["measure"], row["text"])
        if kind is None:
            print("not run  %s: the program left no results" % label, file=out)
            absent += 1
            continue
        failed = None
        if kind == "text":
            value = results.get(row["measure"])
        else:
            runs = results.get(row["name"])
            failed = next((r.get("error_message", "") for r in runs or [] if r.get("failed")), None)
            value = measured(runs, row["measure"]) if runs else None
            if value is not None and target["anchor"]:
                anchor_runs = results.get(target["anchor"])
                anchor = measured(anchor_runs, row["measure"]) if anchor_runs else None
                if target["over"]:
                    value = value - anchor if anchor is not None else None
                else:
                    value = value / anchor if anchor else None
        if failed is not None:
            print("MISSED   %s: the run failed (%s)" % (label, failed), file=out)
            missed += 1
        elif value is None:
            print("MISSED   %s: no result" % label, file=out)
            missed += 1
        elif OPERATORS[target["op"]](value, target["value"]):
            print("met      %s: %s" % (label, show(value, target["unit"])), file=out)
            met += 1
        else:
            print("MISSED   %s: %s" % (label, show(value, target["unit"])), file=out)
            missed += 1
    return met, missed, absent


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    try:
        rows = read_table(argv[1])
    except (OSError, TableError) as e:
        print("bench summary: %s" % e, file=sys.stderr)
        return 2
    print("== Benchmark targets (%s)" % argv[1])
    met, missed, absent = summarize(rows, argv[2])
    print("== %d met, %d missed, %d not run" % (met, missed, absent))
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
