#!/usr/bin/env python3
"""Independent reference for the Varian States COSY check of tests/e2e/test_process_2d.cpp.

Reads a Varian 2D fid (32-byte file header, blocks of a 28-byte header and big-endian float32
or int32 complex points) and its procpar with numpy alone, and makes the 2D spectrum the usual
way: sine bell and zero filling to a power of two in t2, transform, the States t1 signal
Re(cos) + i Re(sin) of every F2 point, sine bell and zero filling in t1, transform. Axes from
sw, rfl, rfp and reffrq (sw1, rfl1, rfp1, reffrq1): point i lies at (sw - rfl + rfp - i sw / N)
/ reffrq ppm. Prints the largest local maxima of the magnitude, cross peaks and diagonal apart.

With --1d FILE it transforms a 1D fid the same way and prints its largest point: the F2 sense of
the raw data is checked against a reference value of the shared test data that way.

Usage: varian_states_cosy.py [--1d] path/to/set.fid   (run with a Python that has numpy)
"""
import os
import sys

import numpy as np


def procpar(folder):
    values = {}
    lines = open(os.path.join(folder, "procpar"), encoding="latin-1").read().split("\n")
    for i, line in enumerate(lines):
        words = line.split()
        if len(words) > 2 and i + 1 < len(lines):
            values[words[0]] = lines[i + 1].split()[1:]
    return values


def blocks(folder):
    raw = open(os.path.join(folder, "fid"), "rb").read()
    nblocks, ntraces, np_, ebytes, tbytes, bbytes = np.frombuffer(raw[:24], ">i4")
    status = int(np.frombuffer(raw[26:28], ">i2")[0])
    kind = ">f4" if status & 0x8 else (">i4" if ebytes == 4 else ">i2")
    out = []
    for b in range(nblocks):
        start = 32 + b * bbytes + 28
        words = np.frombuffer(raw[start:start + tbytes], kind).astype(np.float64)
        out.append(words[0::2] + 1j * words[1::2])
    return np.array(out)


def sine_bell(n):
    return np.sin(np.pi * np.arange(n) / n)


def power_of_two(n):
    p = 1
    while p < n:
        p *= 2
    return p


def transform(signal, size):
    """Sine bell, zero filling to `size`, FFT; point 0 is the high-frequency (left) edge."""
    x = np.zeros(signal.shape[:-1] + (size,), complex)
    x[..., :signal.shape[-1]] = signal * sine_bell(signal.shape[-1])
    x[..., 0] *= 0.5
    # The recorded signal turns the other way round: after the shift point 0 is the high edge.
    return np.fft.fftshift(np.fft.fft(x, axis=-1), axes=-1)


def axis(p, sw, rfl, rfp, reffrq, n):
    s, l, r, f = (float(p[k][0]) for k in (sw, rfl, rfp, reffrq))
    return (s - l + r - np.arange(n) * s / n) / f


def maxima(m, floor):
    out = []
    for k in range(2, m.shape[0] - 2):
        for j in range(2, m.shape[1] - 2):
            v = m[k, j]
            if v >= floor and v == m[k - 2:k + 3, j - 2:j + 3].max():
                out.append((v, k, j))
    return sorted(out, reverse=True)


def main():
    one_d = sys.argv[1] == "--1d"
    folder = sys.argv[-1]
    p = procpar(folder)
    data = blocks(folder)
    if one_d:
        spectrum = transform(data[0], 2 * power_of_two(data.shape[1]))
        ppm = axis(p, "sw", "rfl", "rfp", "reffrq", spectrum.shape[0])
        print("largest point at %.4f ppm" % ppm[np.argmax(np.abs(spectrum))])
        return
    cos, sin = data[0::2], data[1::2]
    n2 = power_of_two(data.shape[1])
    f2_cos, f2_sin = transform(cos, n2), transform(sin, n2)
    t1 = (f2_cos.real + 1j * f2_sin.real).T  # one t1 signal per F2 point
    n1 = 2 * power_of_two(t1.shape[1])
    plane = np.abs(transform(t1, n1)).T  # rows F1, columns F2
    ppm2 = axis(p, "sw", "rfl", "rfp", "reffrq", n2)
    ppm1 = axis(p, "sw1", "rfl1", "rfp1", "reffrq1", n1)
    peaks = maxima(plane, 0.05 * plane.max())
    print("F2 %d points %.4f..%.4f ppm, F1 %d points %.4f..%.4f ppm" % (n2, ppm2[0], ppm2[-1], n1, ppm1[0], ppm1[-1]))
    for v, k, j in peaks[:30]:
        kind = "diagonal" if abs(ppm2[j] - ppm1[k]) < 0.1 else "cross"
        print("%-8s F2 %.4f F1 %.4f  %.3g" % (kind, ppm2[j], ppm1[k], v / plane.max()))


if __name__ == "__main__":
    main()
