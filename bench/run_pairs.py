#!/usr/bin/env python3
"""Runs benchmark pairs (case beside anchor) and prints medians, ranges and ratios.

usage: bench/run_pairs.py BIN_DIR [--only print|ft|jcamp|road|macros|relaxation|linefit ...]   (BIN_DIR: build/release/bin)
"""
import json, os, statistics, subprocess, sys, time

BIN = sys.argv[1]
ONLY = sys.argv[3:] if len(sys.argv) > 2 and sys.argv[2] == "--only" else []
ENV = dict(os.environ, QT_QPA_PLATFORM="offscreen")


def run(prog, flt, reps, extra=()):
    jf = os.path.join(os.environ.get("TMPDIR", "/tmp"), "run_pairs_%d.json" % os.getpid())
    cmd = [os.path.join(BIN, prog), "--benchmark_filter=" + flt, "--benchmark_out_format=json", "--benchmark_out=" + jf,
           "--benchmark_repetitions=%d" % reps, "--benchmark_enable_random_interleaving=true", *extra]
    if os.path.exists(jf):
        os.remove(jf)
    out = subprocess.run(cmd, capture_output=True, text=True, env=ENV, timeout=1800)
    if out.returncode != 0:
        print("FAILED", cmd, out.stderr[-2000:])
        return []
    if not os.path.exists(jf):
        print("NO OUTPUT", cmd, out.stdout[-500:])
        return []
    with open(jf) as f:
        data = json.load(f)
    return [b for b in data["benchmarks"] if b.get("run_type") == "iteration"]


def value(b, metric):
    if metric == "cpu":
        return b["cpu_time"]
    if metric == "real":
        return b["real_time"]
    return b[metric]


def fmt(xs):
    return "%.4g (%.4g-%.4g)" % (statistics.median(xs), min(xs), max(xs))


def pair_in_one(label, prog, case, anchor, metric, reps, extra=(), extra_metrics=()):
    rows = run(prog, "^(%s|%s)(/process_time|/real_time)?$" % (case, anchor), reps, extra)
    a = [b for b in rows if b["name"].split("/process_time")[0].split("/real_time")[0] == case or b["run_name"] == case]
    z = [b for b in rows if b["name"].split("/process_time")[0].split("/real_time")[0] == anchor or b["run_name"] == anchor]
    if not a or not z:
        print(label, "no rows", [b["name"] for b in rows][:6])
        return
    av = [value(b, metric) for b in a]
    zv = [value(b, metric) for b in z]
    ratios = [x / y for x, y in zip(av, zv)]
    unit = a[0].get("time_unit", "") if metric in ("cpu", "real") else ""
    print("%s | %s %s %s: %s beside %s %s: ratio of medians %.3fx, pair ratios %s" % (
        label, prog, case, metric, fmt(av), anchor, fmt(zv), statistics.median(av) / statistics.median(zv),
        fmt(ratios)) + (" " + unit if unit else ""))
    for m in extra_metrics:
        print("   %s: case %s, anchor %s" % (m, fmt([value(b, m) for b in a]), fmt([value(b, m) for b in z])))


def pair_in_processes(label, prog, case, anchor, rounds, metrics=("cpu", "peak_MB")):
    got = {case: [], anchor: []}
    for _ in range(rounds):
        for name in (case, anchor):
            rows = run(prog, "^%s(/process_time|/real_time)?$" % name, 1)
            got[name] += rows
    for name in (case, anchor):
        parts = []
        for m in metrics:
            parts.append("%s %s" % (m, fmt([value(b, m) for b in got[name]])))
        print("%s | %s %s: %s" % (label, prog, name, "; ".join(parts)))


PAIRS = [
    ("print", lambda: [pair_in_processes("image display PL", "bench_printing", "BM_ImageDisplay4096x40/0", "BM_ImageDisplay4096x40/2", 5),
                   pair_in_processes("image display metafile", "bench_printing", "BM_ImageDisplay4096x40/1", "BM_ImageDisplay4096x40/2", 5),
                   pair_in_processes("Meta Object bitmap", "bench_printing", "BM_PrintMetaObject/0", "BM_ScreenMetaObject/0", 5),
                   pair_in_processes("Meta Object polylines", "bench_printing", "BM_PrintMetaObject/1", "BM_ScreenMetaObject/1", 5),
                   pair_in_processes("Meta Object pens", "bench_printing", "BM_PrintMetaObject/2", "BM_ScreenMetaObject/2", 5)]),
    ("ft", lambda: [pair_in_one("FT 256x256", "bench_ft", "BM_FT_both_256x256", "BM_FFTW_two_batches_256x256", "cpu", 10),
                   pair_in_one("FT 256x256 (2D plan)", "bench_ft", "BM_FT_both_256x256", "BM_FFTW_alone_2D_256x256", "cpu", 10),
                   pair_in_one("FT 64k", "bench_ft", "BM_FT_1D_64k", "BM_FFTW_alone_1D_64k", "cpu", 10),
                   pair_in_one("FT 1024x2048 (the 2D road's transforms)", "bench_ft", "BM_FT_road_1024x2048",
                               "BM_FFTW_two_batches_road_1024x2048", "cpu", 10)]),
    ("jcamp", lambda: [pair_in_one("JCAMP", "bench_import_jcamp", "BM_ImportJcampAffn1M", "BM_ReadFloorJcampAffn1M", "cpu", 8,
                               extra_metrics=("cpu_less_flushes", "process_ms", "flush_ms"))]),
    ("road", lambda: [pair_in_one("2D road", "bench_shell_process_2d", "BM_SerToSavedSpectrum", "BM_ReadSerSizedSetOnce", "process_ms", 5,
                               extra_metrics=("cpu_less_flushes", "flush_ms", "faults")),
                 pair_in_one("2D road, fresh memory", "bench_shell_process_2d", "BM_SerToSavedSpectrumInFreshMemory",
                             "BM_ReadSerSizedSetIntoFreshMemory", "process_ms", 5,
                             extra_metrics=("cpu_less_flushes", "flush_ms", "faults"))]),
    ("macros", lambda: [pair_in_one("LOOP of EM 0", "bench_shell_macros", "BM_MacroLoop100000OfEM0", "BM_EMCalledDirectly", "per_line", 5),
                   pair_in_one("200,000 lines", "bench_shell_macros", "BM_Macro200000LinesOfEM0", "BM_EMCalledDirectly", "per_line", 5)]),
    ("relaxation", lambda: [pair_in_one("relaxation", "bench_relaxation", "BM_FitT1ThreeParameters16Delays", "BM_SimplexOnBareModel16Delays", "cpu", 5)]),
    ("linefit", lambda: [pair_in_one("key E, %d lines" % n, "bench_line_fit", "BM_KeyE/%d" % n, "BM_LeastSquaresReference/%d" % n,
                                     "cpu", 15) for n in (1, 3, 10)]),
]

for key, fn in PAIRS:
    if ONLY and key not in ONLY:
        continue
    t = time.time()
    print("==", key, time.strftime("%H:%M:%S"), "load", os.getloadavg()[0], flush=True)
    fn()
    print("   (%.0f s)" % (time.time() - t), flush=True)
