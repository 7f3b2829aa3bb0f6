#!/usr/bin/env python3
"""Key E of the line fit beside scipy's curve_fit on the same data, model and start, run alternately.

usage: bench/line_fit_curve_fit.py BIN_DIR [ROUNDS]   (BIN_DIR: build/release/bin)

The data are those of bench_line_fit's BM_KeyE/n: n Lorentzians (n = 1, 3, 10) of height 1000 and
width 6 Hz, 360 Hz apart from -1800 Hz, over 4096 points and 4000 Hz, with uniform noise of +-20,
rounded to float; the start 0.6 Hz, 10 % in height and 10 % in width off. curve_fit runs
Levenberg-Marquardt with its default tolerances and a numerical Jacobian, as it is commonly called.
Each round times curve_fit (median of 9 fits) and then BM_KeyE (median of 9 repetitions) for each
n; the medians over the rounds and the ratio are printed. The optimum that curve_fit reaches is
compared with its own at tolerances of 1e-14, in standard errors.
"""
import json, os, statistics, subprocess, sys, time

import numpy as np
from scipy.optimize import curve_fit

BIN = sys.argv[1]
ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 5
N = 4096


def data(lines):
    x = 2000.0 - 4000.0 * np.arange(N) / N
    y = np.zeros(N)
    state = 12345
    for i in range(N):
        v = 0.0
        for k in range(lines):
            e = (x[i] - (-1800.0 + 360.0 * k)) / 6.0
            v += 1000.0 / (1.0 + 4.0 * e * e)
        state = (state * 1664525 + 1013904223) % 4294967296
        v += (state / 4294967296.0 - 0.5) * 40.0
        y[i] = np.float32(v)
    return x, y


def model(x, *p):
    y = np.zeros_like(x)
    for k in range(0, len(p), 3):
        e = (p[k] - x) / p[k + 2]
        y += p[k + 1] / (1.0 + 4.0 * e * e)
    return y


def start(lines):
    p = []
    for k in range(lines):
        p += [float(np.float32(-1800.0 + 360.0 * k) + np.float32(0.6)), 1100.0, float(np.float32(6.6))]
    return p


def time_curve_fit(x, y, p0, reps=9):
    times = []
    for _ in range(reps):
        t = time.process_time()
        curve_fit(model, x, y, p0=p0, method="lm")
        times.append((time.process_time() - t) * 1000.0)
    return statistics.median(times)


def time_key_e(lines, reps=9):
    jf = os.path.join(os.environ.get("TMPDIR", "/tmp"), "line_fit_curve_fit_%d.json" % os.getpid())
    cmd = [os.path.join(BIN, "bench_line_fit"), "--benchmark_filter=^BM_KeyE/%d$" % lines,
           "--benchmark_repetitions=%d" % reps, "--benchmark_out_format=json", "--benchmark_out=" + jf]
    out = subprocess.run(cmd, capture_output=True, text=True, timeout=600)
    if out.returncode != 0 or not os.path.exists(jf):
        sys.exit("bench_line_fit failed: " + out.stderr[-1000:])
    with open(jf) as f:
        rows = [b for b in json.load(f)["benchmarks"] if b.get("run_type") == "iteration"]
    os.remove(jf)
    if not rows or any(b.get("error_occurred") for b in rows):
        sys.exit("BM_KeyE/%d did not end at its optimum" % lines)
    return statistics.median(b["cpu_time"] for b in rows)


def main():
    sets = {n: data(n) for n in (1, 3, 10)}
    for n, (x, y) in sets.items():
        p, _ = curve_fit(model, x, y, p0=start(n), method="lm")
        tight, cov = curve_fit(model, x, y, p0=start(n), method="lm", ftol=1e-14, xtol=1e-14, gtol=1e-14)
        se = np.sqrt(np.diag(cov))
        print("%2d lines: curve_fit's default optimum within %.2g standard errors of its tight one"
              % (n, np.max(np.abs(p - tight) / se)))
    cf = {n: [] for n in sets}
    ke = {n: [] for n in sets}
    for _ in range(ROUNDS):
        for n, (x, y) in sets.items():
            cf[n].append(time_curve_fit(x, y, start(n)))
            ke[n].append(time_key_e(n))
    print("load average: %.2f %.2f %.2f" % os.getloadavg())
    for n in sets:
        c, e = statistics.median(cf[n]), statistics.median(ke[n])
        print("%2d lines: key E %.3g ms CPU (%.3g-%.3g), curve_fit %.3g ms CPU (%.3g-%.3g): %.2fx"
              % (n, e, min(ke[n]), max(ke[n]), c, min(cf[n]), max(cf[n]), e / c))


main()
