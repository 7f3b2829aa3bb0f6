#!/usr/bin/env python3
"""The call cycles of each layer, file by file.

For every layer (an object folder CMakeFiles/kavo_<layer>_objects.dir of a build), each object
file is a node; a file calls another when it uses a symbol (nm's U) that the other defines. The
strongly connected parts of that graph with more than one file are the layer's cycles: no file of a
cycle can be understood, tested or replaced without the others. Prints each layer's cycle sizes
(largest first, with the files of the largest) and fails when a layer named with --limit has a
cycle larger than its limit.

    call_cycles.py BUILD_DIR [--limit display=5 ...] [--files]
"""
import argparse
import glob
import os
import subprocess
import sys
from collections import defaultdict


def symbols(obj):
    return symbols_of([obj])[obj]


def symbols_of(objects):
    """For each object file, the symbols it defines and those it uses; nm runs once per batch."""
    found = {o: (set(), set()) for o in objects}
    for start in range(0, len(objects), 200):
        batch = objects[start : start + 200]
        for flag, which in (("--defined-only", 0), ("--undefined-only", 1)):
            out = subprocess.run(["nm", "-A", flag, *batch], capture_output=True, text=True, check=True).stdout
            for line in out.splitlines():
                path, _, rest = line.partition(":")
                parts = rest.split()
                if path not in found or not parts:
                    continue
                if which == 1:
                    found[path][1].add(parts[-1])
                # Code and data of the file; local ('t', 'd', ...) and weak ('W', 'V': inline
                # functions and templates every user has its own copy of) symbols bind no other file.
                elif len(parts) == 3 and parts[1] in "TDBRG":
                    found[path][0].add(parts[2])
    return found


def strongly_connected(nodes, edges):
    """Tarjan's algorithm, iterative; the parts in no particular order."""
    index, low, on_stack, stack, parts = {}, {}, set(), [], []
    counter = 0
    for root in nodes:
        if root in index:
            continue
        work = [(root, iter(sorted(edges[root])))]
        index[root] = low[root] = counter
        counter += 1
        stack.append(root)
        on_stack.add(root)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(edges[child]))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                part = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    part.append(member)
                    if member == node:
                        break
                parts.append(part)
    return parts


def layer_cycles(folder):
    objects = sorted(glob.glob(os.path.join(folder, "**", "*.o"), recursive=True))
    name = {o: os.path.basename(o)[: -len(".cpp.o")] if o.endswith(".cpp.o") else os.path.basename(o) for o in objects}
    defined_by = {}
    uses = {}
    table = symbols_of(objects)
    for o in objects:
        defined, used = table[o]
        uses[o] = used
        for s in defined:
            defined_by[s] = o
    edges = defaultdict(set)
    for o in objects:
        for s in uses[o]:
            target = defined_by.get(s)
            if target and target != o:
                edges[o].add(target)
    parts = [sorted(name[o] for o in p) for p in strongly_connected(objects, edges) if len(p) > 1]
    return sorted(parts, key=len, reverse=True)


def layer_folders(build):
    """Each layer of a build and the folder of its objects, by layer name."""
    for folder in sorted(glob.glob(os.path.join(build, "CMakeFiles", "kavo_*_objects.dir"))):
        yield os.path.basename(folder)[len("kavo_") : -len("_objects.dir")], folder


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--limit", action="append", default=[], help="layer=n: fail above n files")
    parser.add_argument("--files", action="store_true", help="list the files of every cycle")
    args = parser.parse_args()
    limits = {}
    for item in args.limit:
        layer, _, n = item.partition("=")
        limits[layer] = int(n)
    folders = list(layer_folders(args.build))
    if not folders:
        print(f"call_cycles: no object folders under {args.build}", file=sys.stderr)
        return 2
    failed = False
    for layer, folder in folders:
        parts = layer_cycles(folder)
        sizes = [len(p) for p in parts]
        largest = sizes[0] if sizes else 0
        limit = limits.get(layer)
        verdict = ""
        if limit is not None:
            verdict = f" (limit {limit})" if largest <= limit else f" ABOVE THE LIMIT OF {limit}"
            failed |= largest > limit
        print(f"{layer}: largest cycle {largest} files; cycles {sizes}{verdict}")
        for p in parts if args.files else parts[:1]:
            print("    " + " ".join(p))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
