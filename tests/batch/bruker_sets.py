#!/usr/bin/env python3
"""Writes small synthetic Bruker experiment folders: <folder>/groupNN/exp/1/acqus and fid.

The parameter file is JCAMP-DX text ("##$KEY= value" lines, CR LF ends, "##END=") and the FID is
TD 32-bit little-endian integer words (BYTORDA 0), real and imaginary parts interleaved, as the
instrument writes them. Every set differs (its size, its line's frequency and decay), while every
folder ends in the same "exp/1", so that the sets' names alone never tell them apart. Each line
is out of phase, as a raw FID is, so that automatic phasing has work to do.

    bruker_sets.py FOLDER COUNT
"""
import math
import os
import struct
import sys


def acqus(td, sw_ppm, sfo1):
    keys = [
        ("TD", td), ("SW", sw_ppm), ("SW_h", sw_ppm * sfo1), ("SFO1", sfo1), ("BF1", sfo1),
        ("O1", 4.7 * sfo1), ("NUC1", "<1H>"), ("AQ_mod", 3), ("BYTORDA", 0), ("DTYPA", 0),
        ("NS", 16), ("DATE", 1700000000),
    ]
    lines = ["##TITLE= Parameter file, TOPSPIN\t\tVersion 2.1", "##JCAMPDX= 5.0",
             "##DATATYPE= Parameter Values"]
    lines += ["##$%s= %s" % (k, v) for k, v in keys]
    lines.append("##END=")
    return "\r\n".join(lines) + "\r\n"


def fid(td, cycles, decay, phase0):
    words = []
    for k in range(td // 2):
        amplitude = 2.0e6 * math.exp(-k / decay)
        phase = phase0 + 2 * math.pi * cycles * k / (td // 2)
        words += [int(amplitude * math.cos(phase)), int(amplitude * math.sin(phase))]
    return struct.pack("<%di" % len(words), *words)


def main():
    folder, count = sys.argv[1], int(sys.argv[2])
    for n in range(1, count + 1):
        td = 16384 if n % 2 else 32768
        experiment = os.path.join(folder, "group%02d" % n, "exp", "1")
        os.makedirs(experiment, exist_ok=True)
        with open(os.path.join(experiment, "acqus"), "w", newline="") as f:
            f.write(acqus(td, 12.0 + n, 400.13))
        with open(os.path.join(experiment, "fid"), "wb") as f:
            f.write(fid(td, 40 + 37 * n, 300.0 + 50 * n, math.radians(35 + 11 * n)))


if __name__ == "__main__":
    main()
