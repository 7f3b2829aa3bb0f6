#!/usr/bin/env bash
# Fails when a program that must stand on the core layers alone (data, processing, import and what
# sits below them) reaches higher: when it loads a Qt library, or when it defines a symbol that one
# of the higher layers' libraries defines (the display, the shell, the Qt half of the platform).
# Usage: check_core_only.sh PROGRAM [HIGHER_LIBRARY.a ...]
set -euo pipefail
program=${1:?usage: check_core_only.sh PROGRAM [HIGHER_LIBRARY.a ...]}
shift
found=0

if ldd "$program" | grep -i 'libQt'; then
    echo "check_core_only: $program loads Qt" >&2
    found=1
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
defined() { nm -C --defined-only "$1" 2>/dev/null | awk '$2 ~ /^[TDBR]$/ {$1 = ""; $2 = ""; sub(/^  /, ""); print}' | sort -u; }
defined "$program" > "$tmp/program"
for library in "$@"; do
    [ -f "$library" ] || continue
    defined "$library" > "$tmp/library"
    if comm -12 "$tmp/program" "$tmp/library" | grep .; then
        echo "check_core_only: $program holds code of $(basename "$library")" >&2
        found=1
    fi
done

[ "$found" -eq 0 ] && echo "check_core_only: $(basename "$program") stands on the core layers alone"
exit "$found"
