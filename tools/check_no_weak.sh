#!/usr/bin/env bash
# Fails when our code defines a weak symbol: every body is chosen in code, never by the linker.
# C++ makes weak definitions of its own for inline functions and template instances (ours and those
# of the std, Qt and system headers alike); they sit in COMDAT groups of the objects and are fine.
# A weak definition outside a group was asked for by hand (__attribute__((weak)), #pragma weak).
# Usage: check_no_weak.sh BUILD_DIR
# Looks at every object of the build (libraries, program, tests, benchmarks, tools), names the
# program and the libraries in whose symbol table (nm) each such definition shows, and checks the
# sources for the attribute itself.
set -euo pipefail
build=$(cd "${1:?usage: check_no_weak.sh BUILD_DIR}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
found=0

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The objects of the build as it stands (compile_commands.json), not those of deleted sources.
python3 - "$build" > "$tmp/object_list" <<'PY'
import json, os, shlex, sys
build = sys.argv[1]
for entry in json.load(open(os.path.join(build, "compile_commands.json"))):
    output = entry.get("output")
    if not output:
        words = shlex.split(entry["command"])
        output = words[words.index("-o") + 1] if "-o" in words else None
    if output:
        path = os.path.normpath(os.path.join(entry["directory"], output))
        if "/_deps/" not in path and os.path.exists(path):
            print(path)
PY

# The weak symbols each object defines in sections that belong to none of its COMDAT groups:
# "symbol<TAB>object". readelf lists an object's groups before its symbols.
tr '\n' '\0' < "$tmp/object_list" | xargs -0 -r -n 64 readelf -W -g -s 2>/dev/null | awk '
    /^File: / { file = $2; delete grouped; next }
    /^ *\[ *[0-9]+\] / { index_text = $0; sub(/^ *\[ */, "", index_text); sub(/\].*/, "", index_text); grouped[index_text] = 1; next }
    $5 == "WEAK" && $7 ~ /^[0-9]+$/ && !($7 in grouped) { print $8 "\t" file }' > "$tmp/objects"

# The program and our libraries: where each hand-made weak definition ended up.
binaries=()
while IFS= read -r -d '' file; do binaries+=("$file"); done < <(
    find "$build" \( -path '*/bin/kavo' -o -name 'libkavo_*.so' -o -name 'libkavo_*.a' \) -type f -print0)
for binary in "${binaries[@]}"; do
    nm --defined-only "$binary" 2>/dev/null | awk '$2 ~ /^[VvWw]$/ { print $3 }'
done | sort -u > "$tmp/weak_in_binaries"

if [ -s "$tmp/objects" ]; then
    found=1
    while IFS=$'\t' read -r symbol obj; do
        where="not in the program or a library"
        grep -qxF "$symbol" "$tmp/weak_in_binaries" && where="weak in the program or a library"
        echo "$(echo "$symbol" | c++filt) (${obj#"$build"/}; $where)"
    done < "$tmp/objects"
fi

if grep -rnE '__attribute__ *\(\( *weak|#pragma +weak' "$root/src" "$root/tests" "$root/bench" "$root/tools" \
        --include='*.cpp' --include='*.h' --include='*.c'; then
    found=1
fi

if [ "$found" -ne 0 ]; then
    echo "check_no_weak: weak definitions found (above); define each function once, strongly" >&2
    exit 1
fi
echo "check_no_weak: no weak definitions in ${#binaries[@]} programs and libraries"
