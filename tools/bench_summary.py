#!/usr/bin/env python3
"""The summary of `make bench`: one line per benchmark of the targets table, met or missed.

usage: tools/bench_summary.py TARGETS_TSV RESULTS_DIR
       tools/bench_summary.py --markdown TARGETS_TSV RESULTS_DIR
       tools/bench_summary.py --repeated TARGETS_TSV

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
median is taken, and a ratio is the ratio of the two medians; `make bench` runs the programs of
the ratio targets (--repeated lists them) with interleaved repetitions, so that one pass does not
flip a verdict. Each line ends with the load average of the machine when the program started (from
Google Benchmark's context, or a "load L" line of a .txt result): figures taken under load are
compared by their ratios. Exit status 1 when a target is missed, or a benchmark of a program that
ran has no result (the table names one the program no longer has); 2 when the table cannot be read.

--markdown prints the tables of bench/README.md instead: one row per target with its figure, load
and verdict, then one row per other benchmark that ran, with its times and load, then one row per
floor (the anchor of a ratio target whose results give the processor time of its pieces in ms, as
counters "<piece>_ms" that the road's results do not have) with its figure and its pieces;
--repeated prints the programs that have a ratio target, one a line.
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
    """({benchmark name: [runs]}, load): the median aggregate where there is one (its runs counted
    in its "repetitions"), else every iteration; the 1-minute load average when the program
    started, or None."""
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    load = (data.get("context") or {}).get("load_avg") or [None]
    medians, iterations = {}, {}
    for run in data.get("benchmarks", []):
        if run.get("error_occurred"):
            iterations.setdefault(benchmark_name(run), []).append(dict(run, failed=True))
        elif run.get("run_type") == "aggregate":
            if run.get("aggregate_name") == "median":
                # how many repetitions: the library's own field, or else the runs counted below
                medians[benchmark_name(run)] = [dict(run, repeated=run.get("repetitions"))]
        else:
            iterations.setdefault(benchmark_name(run), []).append(run)
    for name, runs in iterations.items():
        if any(r.get("failed") for r in runs):
            medians[name] = runs  # a failed run is reported as such
        elif name in medians:
            if not medians[name][0].get("repeated"):
                medians[name][0]["repeated"] = len(runs)
        else:
            medians[name] = runs
    return medians, load[0]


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
    """(ratios, load): the ratios a pair program printed: "ratio wall 1.12 (pair ratios: median
    1.10, ...), processor 1.30" gives wall_ratio, median_ratio (of the pairs' ratios) and
    processor_ratio; the first such line counts (the program beside the minimal one). The load is
    that of a line "load 2.35" (`make bench` writes the load average before the program's output),
    or None."""
    found, load, ratios_seen = {}, None, False
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = re.match(r"\s*load\s+([0-9]+(?:\.[0-9]+)?)\s*$", line)
            if m and load is None:
                load = float(m.group(1))
                continue
            m = re.match(r"\s*ratio\s+(.*)", line)
            if not m or ratios_seen:
                continue
            for kind, value in re.findall(r"(\w+) ([0-9]+\.[0-9]+)", m.group(1)):
                found.setdefault(kind + "_ratio", float(value))
            ratios_seen = True
    return found, load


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


def evaluate(rows, results_dir):
    """One record a row: its label, verdict (met, MISSED, not run), the figure as shown or why
    there is none, the load and the repetitions of its median (None when it ran once)."""
    cache = {}
    records = []
    for row in rows:
        program, target = row["program"], row["target"]
        if program not in cache:
            json_path = os.path.join(results_dir, program + ".json")
            text_path = os.path.join(results_dir, program + ".txt")
            if os.path.exists(json_path):
                cache[program] = ("json",) + json_results(json_path)
            elif os.path.exists(text_path):
                cache[program] = ("text",) + text_results(text_path)
            else:
                cache[program] = (None, {}, None)
        kind, results, load = cache[program]
        record = {"row": row, "label": "%s %s (%s %s)" % (program, row["name"], row["measure"], row["text"]),
                  "load": load, "repeated": None}
        records.append(record)
        if kind is None:
            record.update(verdict="not run", figure="the program left no results")
            continue
        failed = None
        if kind == "text":
            value = results.get(row["measure"])
        else:
            runs = results.get(row["name"])
            failed = next((r.get("error_message", "") for r in runs or [] if r.get("failed")), None)
            value = measured(runs, row["measure"]) if runs else None
            record["repeated"] = runs[0].get("repeated") if runs and len(runs) == 1 else None
            if value is not None and target["anchor"]:
                anchor_runs = results.get(target["anchor"])
                anchor = measured(anchor_runs, row["measure"]) if anchor_runs else None
                if target["over"]:
                    value = value - anchor if anchor is not None else None
                else:
                    value = value / anchor if anchor else None
        if failed is not None:
            record.update(verdict="MISSED", figure="the run failed (%s)" % failed)
        elif value is None:
            record.update(verdict="MISSED", figure="no result")
        else:
            met = OPERATORS[target["op"]](value, target["value"])
            record.update(verdict="met" if met else "MISSED", figure=show(value, target["unit"]))
    return records


def conditions(record):
    """How the figure was taken: the median of its repetitions, the load."""
    parts = []
    if record["repeated"]:
        parts.append("median of %d repetitions" % record["repeated"])
    if record["load"] is not None:
        parts.append("load %.2f" % record["load"])
    return parts


def summarize(rows, results_dir, out=sys.stdout):
    """Prints one line per row; returns (met, missed, not run) counts."""
    counts = {"met": 0, "MISSED": 0, "not run": 0}
    for record in evaluate(rows, results_dir):
        counts[record["verdict"]] += 1
        taken = conditions(record) if record["verdict"] != "not run" else []
        print("%-8s %s: %s%s" % (record["verdict"], record["label"], record["figure"],
                                 " (%s)" % ", ".join(taken) if taken else ""), file=out)
    return counts["met"], counts["MISSED"], counts["not run"]


MARKDOWN_HEAD = "| program | benchmark | measure | target | figure | taken | verdict |\n|---|---|---|---|---|---|---|"


OTHERS_HEAD = "| program | benchmark | cpu | real | taken |\n|---|---|---|---|---|"


def markdown(rows, results_dir, out=sys.stdout):
    """The two tables of bench/README.md: one row per target, in the table's order, with its figure,
    how it was taken and its verdict; then one row per benchmark of the results that has no target,
    with its CPU and real time."""
    print(MARKDOWN_HEAD, file=out)
    for record in evaluate(rows, results_dir):
        row = record["row"]
        figure = record["figure"] if record["verdict"] != "not run" else ""
        print("| %s | %s | %s | %s | %s | %s | %s |" % (
            row["program"], row["name"].replace("|", "\\|"), row["measure"], row["text"], figure,
            ", ".join(conditions(record)), record["verdict"]), file=out)
    print("", file=out)
    print(OTHERS_HEAD, file=out)
    with_target = {(row["program"], row["name"]) for row in rows}
    for name in sorted(os.listdir(results_dir)):
        program, ext = os.path.splitext(name)
        if ext != ".json":
            continue
        results, load = json_results(os.path.join(results_dir, name))
        for benchmark, runs in results.items():
            if (program, benchmark) in with_target:
                continue
            record = {"load": load, "repeated": runs[0].get("repeated") if len(runs) == 1 else None}
            if any(r.get("failed") for r in runs):
                cpu = real = "failed"
            else:
                cpu, real = (show(measured(runs, m), "time") for m in ("cpu", "real"))
            print("| %s | %s | %s | %s | %s |" % (program, benchmark.replace("|", "\\|"), cpu, real,
                                                  ", ".join(conditions(record))), file=out)
    floors = floor_pieces(rows, results_dir)
    if floors:
        print("", file=out)
        print(PIECES_HEAD, file=out)
    for floor in floors:
        # A time in its unit; a counter (cpu_less_flushes: ms) as the benchmark gives it.
        figure = show(floor["figure"], "time" if floor["measure"] in ("cpu", "real") else "")
        pieces = ", ".join("%s %s" % (name, "%.3g" % value if value is not None else "no result")
                           for name, value in floor["pieces"])
        print("| %s | %s | %s | %s | %s | %s | %s |" % (
            floor["program"], floor["floor"].replace("|", "\\|"), ", ".join(floor["roads"]), floor["measure"],
            figure, pieces, ", ".join(conditions(floor))), file=out)


PIECES_HEAD = ("| program | floor | beneath | measure | floor's figure | pieces, ms a pass | taken |\n"
               "|---|---|---|---|---|---|---|")


def floor_pieces(rows, results_dir):
    """One record per floor: the anchor of a ratio target whose runs give counters in ms that the
    road's do not (the processor time of each piece of its work, "<piece>_ms"), with the roads it
    lies beneath, its own figure in the target's measure and its pieces, in the order its results
    give them."""
    floors, cache = {}, {}
    for row in rows:
        target = row["target"]
        if target["unit"] != "x":
            continue
        program = row["program"]
        path = os.path.join(results_dir, program + ".json")
        if program not in cache:
            cache[program] = json_results(path) if os.path.exists(path) else ({}, None)
        results, load = cache[program]
        anchor_runs, road_runs = results.get(target["anchor"]), results.get(row["name"]) or []
        if not anchor_runs or any(r.get("failed") for r in anchor_runs):
            continue
        road_counters = {k for r in road_runs for k in r}
        pieces = [k for k in anchor_runs[0] if k.endswith("_ms") and k not in road_counters]
        if not pieces:
            continue
        key = (program, target["anchor"], row["measure"])
        if key not in floors:
            floors[key] = {"program": program, "floor": target["anchor"], "measure": row["measure"],
                           "roads": [], "figure": measured(anchor_runs, row["measure"]),
                           "pieces": [(k[:-3], measured(anchor_runs, k)) for k in pieces],
                           "load": load,
                           "repeated": anchor_runs[0].get("repeated") if len(anchor_runs) == 1 else None}
        floors[key]["roads"].append(row["name"])
    return list(floors.values())


def repeated_programs(rows):
    """The programs with a target that is a ratio to another benchmark of theirs."""
    return sorted({row["program"] for row in rows if row["target"]["unit"] == "x"})


def main(argv):
    mode = argv[1] if len(argv) > 1 and argv[1].startswith("--") else None
    args = argv[2:] if mode else argv[1:]
    if mode not in (None, "--markdown", "--repeated") or len(args) != (1 if mode == "--repeated" else 2):
        print("\n".join(__doc__.strip().splitlines()[2:5]), file=sys.stderr)
        return 2
    try:
        rows = read_table(args[0])
    except (OSError, TableError) as e:
        print("bench summary: %s" % e, file=sys.stderr)
        return 2
    if mode == "--repeated":
        print("\n".join(repeated_programs(rows)))
        return 0
    if mode == "--markdown":
        markdown(rows, args[1])
        return 0
    print("== Benchmark targets (%s)" % args[0])
    met, missed, absent = summarize(rows, args[1])
    print("== %d met, %d missed, %d not run" % (met, missed, absent))
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
