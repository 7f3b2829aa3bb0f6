#!/usr/bin/env bash
# Fails when our code defines a weak symbol: every body is chosen in code, never by the linker.
# Weak definitions that C++ makes for inline functions and templates sit in COMDAT groups and are
# fine; a weak definition outside a group was asked for by hand (__attribute__((weak)), #pragma weak).
# Usage: check_no_weak.sh BUILD_DIR   (checks every object of our static libraries, tests, benchmarks
# and the program, and the sources for the attribute itself)
set -euo pipefail
build=${1:?usage: check_no_weak.sh BUILD_DIR}
root=$(cd "$(dirname "$0")/.." && pwd)
found=0

# Weak symbols defined in sections that belong to no COMDAT group of the object.
check_object() {
    local obj=$1 label=$2
    local groups
    groups=$(readelf -W -g "$obj" 2>/dev/null | sed -n 's/^ *\[ *\([0-9]\+\)\].*/\1/p' | sort -u | tr '\n' ' ')
    readelf -W -s "$obj" 2>/dev/null | awk -v groups=" $groups " -v label="$label" '
        $5 == "WEAK" && $7 ~ /^[0-9]+$/ && index(groups, " " $7 " ") == 0 { print label ": " $8; bad = 1 }
        END { exit bad }' || found=1
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
while IFS= read -r -d '' obj; do
    case "$obj" in */_deps/*|*/CMakeFiles/CMakeScratch/*|*CompilerId*) continue ;; esac
    check_object "$obj" "${obj#"$build"/}"
done < <(find "$build" -name '*.o' -print0)

if grep -rnE '__attribute__ *\(\( *weak|#pragma +weak' "$root/src" "$root/tests" "$root/bench" "$root/tools" \
        --include='*.cpp' --include='*.h' --include='*.c'; then
    found=1
fi

if [ "$found" -ne 0 ]; then
    echo "check_no_weak: weak definitions found (above); define each function once, strongly" >&2
    exit 1
fi
echo "check_no_weak: no weak definitions"
