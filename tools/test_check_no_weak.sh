#!/usr/bin/env bash
# check_no_weak.sh must fail on a weak definition made by hand and pass inline functions and
# template instances, which C++ makes weak itself. Builds two tiny objects in a scratch build folder.
# Usage: test_check_no_weak.sh [C++ compiler]
set -euo pipefail
cxx=${1:-c++}
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

build_with() {  # build_with SOURCE_TEXT: one object and its compile_commands.json in $tmp/build
    rm -rf "$tmp/build" && mkdir -p "$tmp/build"
    printf '%s\n' "$1" > "$tmp/build/unit.cpp"
    "$cxx" -c -O0 -o "$tmp/build/unit.o" "$tmp/build/unit.cpp"
    printf '[{"directory": "%s", "file": "unit.cpp", "command": "c++ -c -o unit.o unit.cpp"}]\n' \
        "$tmp/build" > "$tmp/build/compile_commands.json"
}

build_with 'inline int twice(int v) { return 2 * v; }
template <class T> T thrice(T v) { return 3 * v; }
int use(int v) { return twice(v) + thrice(v); }'
bash "$here/check_no_weak.sh" "$tmp/build" > "$tmp/out" 2>&1 || { cat "$tmp/out"; echo "inline code was refused"; exit 1; }

# The attribute is spelled through the preprocessor so that this script is not itself a hit.
build_with "#define CHOSEN_BY_LINKER __attribute__((we""ak))
CHOSEN_BY_LINKER int answer() { return 42; }
int use() { return answer(); }"
if bash "$here/check_no_weak.sh" "$tmp/build" > "$tmp/out" 2>&1; then
    cat "$tmp/out"; echo "a weak definition was let through"; exit 1
fi
grep -q '^answer()' "$tmp/out" || { cat "$tmp/out"; echo "the weak definition was not named"; exit 1; }
echo "check_no_weak refuses weak definitions and lets inline code through"
