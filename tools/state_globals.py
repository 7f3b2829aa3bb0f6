#!/usr/bin/env python3
"""The mutable globals each layer exports, and whether its state header declares them.

Every object file of a layer (CMakeFiles/kavo_<layer>_objects.dir of a build) is read with nm; its
exported data ('D' and 'B': seen by other files, in a section the program may write) are the
layer's globals; constant tables are not, even those that hold addresses. A layer's state
header (src/<layer>/state.h) should declare every one of them, so that the layer's reset, which
lives beside it, can be held to all of them. Prints each layer's globals that the header does not
declare, and fails when a layer named with --require has one. With --private, also lists the
writable data each file of the named layers keeps to itself (statics, a function's static
locals): state that no header declares and no reset reaches.

    state_globals.py BUILD_DIR SOURCE_DIR [--require display ...] [--private import ...]
"""
import argparse
import glob
import os
import re
import subprocess
import sys

from call_cycles import layer_folders


# Sections whose contents are fixed once the program is loaded: constant tables, also those that
# hold addresses (.data.rel.ro, which nm calls data all the same). They are no state.
READ_ONLY_SECTIONS = (".rodata", ".data.rel.ro")


# A plain global whose type carries an ABI tag (std::string, containers of it) is mangled only for
# the tag: _Z10NDB_recordB5cxx11 is NDB_record.
TAGGED = re.compile(r"_Z(\d+)([A-Za-z_]\w*)B\d+\w+$")


def plain_name(symbol):
    """The global's name, or None for what is not one of the layer's plain globals."""
    # The sanitizer's own markers (__odr_asan.*) are not globals of ours.
    if symbol.startswith("__"):
        return None
    if symbol.startswith("_Z"):
        # Mangled statics of classes and functions (guard variables, tables) are not plain globals.
        m = TAGGED.match(symbol)
        if not m or len(m.group(2)) != int(m.group(1)):
            return None
        return m.group(2)
    return symbol


def exported_globals(folder):
    objects = sorted(glob.glob(os.path.join(folder, "**", "*.o"), recursive=True))
    names = {}
    for start in range(0, len(objects), 200):
        batch = objects[start : start + 200]
        out = subprocess.run(
            ["nm", "-A", "--defined-only", "--format=sysv", *batch], capture_output=True, text=True, check=True
        ).stdout
        for line in out.splitlines():
            # "object.o:name |value| class |type|size|line|section"
            fields = line.split("|")
            if len(fields) != 7:
                continue
            path, _, name = fields[0].rpartition(":")
            name, kind, section = name.strip(), fields[2].strip(), fields[6].strip()
            name = plain_name(name)
            if kind not in ("D", "B") or not name or section.startswith(READ_ONLY_SECTIONS):
                continue
            names[name] = os.path.basename(path)[: -len(".cpp.o")]
    return names


def private_globals(folder):
    """The file-private writable data of a layer's objects: (object, demangled name) pairs."""
    objects = sorted(glob.glob(os.path.join(folder, "**", "*.o"), recursive=True))
    found = []
    for start in range(0, len(objects), 200):
        batch = objects[start : start + 200]
        out = subprocess.run(
            ["nm", "-C", "-A", "--defined-only", "--format=sysv", *batch], capture_output=True, text=True, check=True
        ).stdout
        for line in out.splitlines():
            fields = line.split("|")
            if len(fields) != 7:
                continue
            path, _, name = fields[0].partition(".o:")
            name, kind, section = name.strip(), fields[2].strip(), fields[6].strip()
            if kind not in ("d", "b") or section.startswith(READ_ONLY_SECTIONS):
                continue
            # The compiler's and the sanitizers' own data are not state of ours.
            if name.startswith(("__", ".", "guard variable")) or "__asan" in name or "__odr" in name:
                continue
            found.append((os.path.basename(path).removesuffix(".cpp"), name))
    return sorted(found)


def declared_in(header):
    if not os.path.exists(header):
        return set()
    text = re.sub(r"//[^\n]*", "", open(header, encoding="utf-8").read())
    declared = set()
    for statement in re.findall(r"\bextern\s+([^;(]*);", text):
        # "extern HPEN A, B, C" or "extern char label[4][80]": the names before each comma.
        for part in statement.split(","):
            part = re.sub(r"\[.*?\]|=.*", "", part).strip()
            m = re.search(r"([A-Za-z_]\w*)\s*$", part)
            if m:
                declared.add(m.group(1))
    return declared


def state_header(layer):
    """The layer's state header under src/: the library kavo_platform_qt is made of src/platform/qt."""
    folder = "platform/qt" if layer == "platform_qt" else layer
    return os.path.join("src", folder, "state.h")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("source")
    parser.add_argument("--require", action="append", default=[], help="a layer whose state header must declare all")
    parser.add_argument("--private", action="append", default=[], help="a layer whose file-private state is listed")
    args = parser.parse_args()
    folders = list(layer_folders(args.build))
    if not folders:
        print(f"state_globals: no object folders under {args.build}", file=sys.stderr)
        return 2
    failed = False
    for layer, folder in folders:
        found = exported_globals(folder)
        header = state_header(layer)
        declared = declared_in(os.path.join(args.source, header))
        outside = sorted(n for n in found if n not in declared)
        required = layer in args.require
        verdict = " (required: all)" if required else ""
        where = header if os.path.exists(os.path.join(args.source, header)) else f"{header} (no such header yet)"
        print(f"{layer}: {len(found)} exported globals, {len(outside)} declared outside {where}{verdict}")
        if required and outside:
            failed = True
            for n in outside:
                print(f"    {n} ({found[n]}.cpp) is not declared in {header}")
        if layer in args.private:
            kept = private_globals(folder)
            print(f"{layer}: {len(kept)} file-private writable globals")
            for source, name in kept:
                print(f"    {source}.cpp: {name}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
