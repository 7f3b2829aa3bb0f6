#!/usr/bin/env python3
"""Whole-process 2D road beside the read: kavo -m of IM ser, ARRAY 1, FT, FT complex 2D, SA, XX;
kavo -m of GA of the saved native set, XX; kavo -m of XX alone. Processor time (user + system) of
each child from wait4; interleaved rounds. usage: bench/whole_road.py BIN_DIR ROUNDS"""
import math, os, statistics, struct, subprocess, sys, time

BIN, ROUNDS = sys.argv[1], int(sys.argv[2])
W = os.path.join(os.environ.get("TMPDIR", "/tmp"), "kavo_whole_road")
os.makedirs(W + "/set/1", exist_ok=True)
os.makedirs(W + "/rt", mode=0o700, exist_ok=True)
ENV = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=W + "/rt")
ROWS, POINTS = 1024, 2048
ser = W + "/set/1/ser"
if not os.path.exists(ser) or os.path.getsize(ser) != ROWS * POINTS * 8:
    title = "##TITLE= Parameter file, TOPSPIN\t\tVersion 2.1\r\n"
    rate = "\r\n##$SFO1= 600.13\r\n##$SW_h= 6000\r\n"
    open(W + "/set/1/acqus", "w", newline="").write(title + "##$TD= %d" % (2 * POINTS) + rate + "##$BYTORDA= 0\r\n")
    open(W + "/set/1/acqu2s", "w", newline="").write(title + "##$TD= %d" % ROWS + rate + "##$FnMODE= 1\r\n")
    with open(ser, "wb") as f:
        for r in range(ROWS):
            vals = []
            for j in range(POINTS):
                e = 1e6 * math.exp(-j / (POINTS / 4.0) - r / 400.0)
                vals.append(int(e * math.cos(0.3 * j + 0.11 * r)))
                vals.append(int(e * math.sin(0.3 * j + 0.11 * r)))
            f.write(struct.pack("<%di" % len(vals), *vals))

HEAD = "KAVOMACRO\nSET TWO_LETTERED_COMMANDS OFF\n"
native = W + "/native.dat"
spectrum = W + "/spectrum.dat"
macros = {
    "make": HEAD + "IM %s,\nSA %s,\nXX,\n" % (ser, native),
    "road": HEAD + "IM %s,\nARRAY 1,\nFT,\nFT complex 2D,\nSA %s,\nXX,\n" % (ser, spectrum),
    "read": HEAD + "GA %s,\nXX,\n" % native,
    "bare": HEAD + "XX,\n",
}
for k, v in macros.items():
    open("%s/%s.mac" % (W, k), "w").write(v)


def run(name):
    if name == "road" and os.path.exists(spectrum):
        os.remove(spectrum)
    p = subprocess.Popen([os.path.join(BIN, "kavo"), "-m", "%s/%s.mac" % (W, name)], env=ENV, cwd=W,
                         stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, ru = os.wait4(p.pid, 0)
    err = p.stderr.read().decode(errors="replace")
    if status != 0:
        print("FAILED", name, status, err[-500:])
    return (ru.ru_utime + ru.ru_stime) * 1000.0, ru.ru_minflt


if run("make")[0] <= 0:
    sys.exit(1)
got = {k: [] for k in ("road", "read", "bare")}
faults = {k: [] for k in ("road", "read", "bare")}
for _ in range(ROUNDS):
    for k in ("road", "read", "bare"):
        t, fl = run(k)
        got[k].append(t)
        faults[k].append(fl)
fmt = lambda xs: "%.1f (%.1f-%.1f)" % (statistics.median(xs), min(xs), max(xs))
for k in got:
    print("%s: CPU %s ms, faults %s" % (k, fmt(got[k]), fmt(faults[k])))
over = [(a - c) / (b - c) for a, b, c in zip(got["road"], got["read"], got["bare"])]
mr, mq, mb = (statistics.median(got[k]) for k in ("road", "read", "bare"))
print("over the bare run: road %.1f ms, read %.1f ms: ratio of medians %.2fx, per round %s" % (
    mr - mb, mq - mb, (mr - mb) / (mq - mb), fmt(over)))
