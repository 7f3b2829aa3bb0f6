#!/usr/bin/env python3
"""The order in which the program's start-up first touches its code and data, for the linker.

Runs the program (built with -ffunction-sections -fdata-sections, as the optimised build makes it)
under valgrind's lackey on a macro holding only XX, offscreen, and
notes every function and object of the program's own file that the run reads or writes, in the
order of their first touch. Writes the input sections that hold them, one a line, for the linker's
--section-ordering-file: the linker lays them side by side, so that the start-up faults in a few
pages of code and data instead of pages spread over the whole file.

A position-independent program is placed by valgrind at a fixed base (VALGRIND_PIE_BASE); the
loader's writes of its relocated pointers are touches too, so the objects it relocates come first
and lie together.

    start_up_order.py BUILD_DIR OUTPUT

BUILD_DIR is the optimised build (bin/kavo and the layers' objects under CMakeFiles). Run it again
when the start-up changes; a name the list holds that is gone only costs its line.
"""
import argparse
import bisect
import glob
import os
import re
import subprocess
import sys
import tempfile

HEADER = """\
# The program's input sections in the order its start-up first touches them (`kavo -m` of a macro
# holding only XX, offscreen), for the linker's --section-ordering-file. Made by
# tools/start_up_order.py from the optimised build; run it again when the start-up changes.
"""


def elf_type(path):
    with open(path, "rb") as f:
        head = f.read(18)
    return int.from_bytes(head[16:18], "little")


# Where valgrind places a position-independent program's image; checked against the run's first
# instruction of the program (its entry point).
VALGRIND_PIE_BASE = 0x108000


def entry_point(exe):
    out = subprocess.run(["readelf", "-hW", exe], capture_output=True, text=True, check=True).stdout
    for line in out.splitlines():
        if line.strip().startswith("Entry point address:"):
            return int(line.split(":")[1], 16)
    sys.exit("start_up_order: no entry point in " + exe)


def load_segments(exe):
    """The address ranges the program file is loaded at."""
    out = subprocess.run(["readelf", "-lW", exe], capture_output=True, text=True, check=True).stdout
    ranges = []
    for line in out.splitlines():
        p = line.split()
        if p and p[0] == "LOAD":
            start = int(p[2], 16)
            ranges.append((start, start + int(p[5], 16)))
    return ranges


def touched_addresses(exe, ranges, base):
    """Each address of the program file that the run touches, once, in the order of first touch, as
    the file's own addresses (the run's less the image's base)."""
    low = min(r[0] for r in ranges) + base
    high = max(r[1] for r in ranges) + base
    entry = entry_point(exe) + base
    entered = False
    with tempfile.TemporaryDirectory() as scratch:
        macro = os.path.join(scratch, "close.mac")
        with open(macro, "w") as f:
            f.write("KAVOMACRO\nXX\n")
        runtime = os.path.join(scratch, "runtime")
        os.mkdir(runtime, 0o700)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", TMPDIR=scratch, XDG_RUNTIME_DIR=runtime)
        read_end, write_end = os.pipe()
        run = subprocess.Popen(
            ["valgrind", "--tool=lackey", "--trace-mem=yes", f"--log-fd={write_end}", exe, "-m", macro],
            env=env,
            pass_fds=(write_end,),
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        os.close(write_end)
        # Lackey writes a line for every access; grep keeps those inside the file's range cheaply.
        digits = "[0-9a-f]"
        pattern = address_pattern(low, high, digits)
        keep = subprocess.Popen(["grep", "-E", pattern], stdin=read_end, stdout=subprocess.PIPE, text=True)
        os.close(read_end)
        seen = set()
        order = []
        for line in keep.stdout:
            address = int(line.split()[1].split(",")[0], 16)
            entered = entered or address == entry
            if low <= address < high and address not in seen:
                seen.add(address)
                order.append(address - base)
        keep.wait()
        if run.wait() != 0:
            sys.exit("start_up_order: the program did not end its run cleanly")
    if not entered:
        sys.exit("start_up_order: the run never reached the program's entry point at its expected base")
    return order


def address_pattern(low, high, digits):
    """A regular expression for lackey's lines whose 8-digit address starts as those in the range."""
    prefixes = sorted({f"{a:08x}"[:3] for a in range(low, high, 0x10000)} | {f"{high - 1:08x}"[:3]})
    return r"^ ?[ILSM] +(" + "|".join(prefixes) + ")" + digits + "{5},"


def thread_local_names(exe):
    """The thread-local objects, whose values are offsets in each thread's block, not addresses."""
    out = subprocess.run(["readelf", "-sW", exe], capture_output=True, text=True, check=True).stdout
    return {p[7] for p in (line.split() for line in out.splitlines()) if len(p) >= 8 and p[3] == "TLS"}


def symbols(exe):
    out = subprocess.run(["nm", "-S", "--defined-only", exe], capture_output=True, text=True, check=True)
    out = out.stdout
    thread_local = thread_local_names(exe)
    found = []
    for line in out.splitlines():
        p = line.split()
        if len(p) == 4 and p[3] not in thread_local:
            found.append((int(p[0], 16), int(p[1], 16), p[3]))
    found.sort()
    return found


def touched_symbols(addresses, table):
    """The symbols the addresses fall in, each once, in the order of first touch, with their sizes."""
    starts = [s[0] for s in table]
    seen = set()
    order = []
    for a in addresses:
        i = bisect.bisect_right(starts, a) - 1
        if i < 0 or a >= table[i][0] + table[i][1]:
            continue
        name = table[i][2]
        if name not in seen:
            seen.add(name)
            order.append((name, table[i][1], table[i][0]))
    return order


def output_sections(exe):
    """The program's sections as (start, end, name)."""
    out = subprocess.run(["readelf", "-SW", exe], capture_output=True, text=True, check=True).stdout
    found = []
    for line in out.splitlines():
        m = re.match(r"\s*\[\s*\d+\]\s+(\S+)\s+\S+\s+([0-9a-f]+)\s+[0-9a-f]+\s+([0-9a-f]+)", line)
        if m and int(m.group(2), 16):
            start = int(m.group(2), 16)
            found.append((start, start + int(m.group(3), 16), m.group(1)))
    return found


def output_of(section):
    """The program's section an object's input section goes to."""
    for prefix in (".data.rel.ro.local", ".data.rel.ro", ".data", ".bss", ".tbss", ".tdata", ".rodata"):
        if section == prefix or section.startswith(prefix + "."):
            return prefix
    return section


def section_names(build):
    """For each symbol a section of the layers' objects is named after, that section's names."""
    objects = glob.glob(os.path.join(build, "CMakeFiles", "**", "*.o"), recursive=True)
    named = {}
    prefix = re.compile(
        r"^(\.text(?:\.startup|\.unlikely|\.hot)?|\.rodata|\.data(?:\.rel(?:\.ro)?(?:\.local)?)?"
        r"|\.bss|\.tbss|\.tdata)\.(.+)$"
    )
    for start in range(0, len(objects), 100):
        batch = objects[start : start + 100]
        out = subprocess.run(["readelf", "-SW"] + batch, capture_output=True, text=True).stdout
        for line in out.splitlines():
            m = re.match(r"\s*\[\s*\d+\]\s+(\S+)", line)
            if not m:
                continue
            whole = prefix.match(m.group(1))
            if whole:
                named.setdefault(whole.group(2), set()).add(m.group(1))
    return named


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    parser.add_argument("output")
    args = parser.parse_args()
    exe = os.path.join(args.build, "bin", "kavo")
    kind = elf_type(exe)
    if kind not in (2, 3):
        sys.exit("start_up_order: bin/kavo is not a program")
    base = VALGRIND_PIE_BASE if kind == 3 else 0
    order = touched_symbols(touched_addresses(exe, load_segments(exe), base), symbols(exe))
    named = section_names(args.build)
    sections = output_sections(exe)
    code, small, large, code_tables = [], [], [], []
    for name, size, address in order:
        # Objects of one name in several files (a name in an unnamed namespace) are told apart by
        # where the touched one lies: another file's object of that name in another kind of section
        # (an initialised table beside a zeroed flag) is not listed.
        where = next((n for start, end, n in sections if start <= address < end), None)
        # The part of a function the compiler moved out of line (name.cold) lies in the function's
        # section of unlikely code; it is listed only when the start-up runs it.
        cold = name.endswith(".cold")
        base = name[: -len(".cold")] if cold else name
        # A function's local alias lies in the function's own section.
        base = base[: -len(".localalias")] if base.endswith(".localalias") else base
        for section in sorted(named.get(base, ())):
            if section.startswith(".text"):
                if cold == section.startswith(".text.unlikely."):
                    code.append(section)
            elif where == ".text" and section.startswith(".rodata."):
                # A touched function's own read-only data (its switch's jump table, its constants)
                # lies with the start-up's other read-only data.
                code_tables.append(section)
            elif where and output_of(section) != where:
                continue
            else:
                # Small objects first, so that those the start-up touches share their pages; of a
                # large one (a path, a header, a table) it mostly touches the start, so the large
                # ones follow from the smallest: one that is not a page long shares the page of the
                # small ones' end, not a page of its own behind the paths.
                if size < 1024:
                    small.append(section)
                else:
                    large.append((size, len(large), section))
    lines = code + small + [section for _, _, section in sorted(large)] + code_tables
    with open(args.output, "w") as f:
        f.write(HEADER)
        seen = set()
        for line in lines:
            if line not in seen:
                seen.add(line)
                f.write(line + "\n")
    print(f"{len(order)} functions and objects touched, {len(seen)} sections listed", file=sys.stderr)


if __name__ == "__main__":
    main()
