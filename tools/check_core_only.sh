#!/usr/bin/env bash
# Fails when a program that must stand on the core layers alone (data, processing, import and what
# sits below them) reaches higher: when it loads a Qt library or one of the higher layers' libraries
# (the display, the shell, the Qt half of the platform), or when it defines a symbol that one of
# them defines.
# Usage: check_core_only.sh PROGRAM [HIGHER_LIBRARY ...]
set -euo pipefail
program=${1:?usage: check_core_only.sh PROGRAM [HIGHER_LIBRARY ...]}
shift
found=0

if ldd "$program" | grep -i 'libQt'; then
    echo "check_core_only: $program loads Qt" >&2
    found=1
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# What a file defines, less the markers the linker puts into every program and library.
defined() {
    nm -C --defined-only "$1" 2>/dev/null | awk '$2 ~ /^[TDBR]$/ {$1 = ""; $2 = ""; sub(/^  /, ""); print}' |
        grep -vxE '__bss_start|_edata|_end|_init|_fini' | sort -u
}
defined "$program" > "$tmp/program"
for library in "$@"; do
    [ -f "$library" ] || continue
    if ldd "$program" | grep -F "$(basename "$library")"; then
        echo "check_core_only: $program loads $(basename "$library")" >&2
        found=1
    fi
    # The platform's functions are declared once and defined twice: by its Qt half and, for programs
    # without Qt, by the tests' platform without Qt. Loading the Qt half is what must not happen.
    case "$(basename "$library")" in *platform_qt*) continue ;; esac
    defined "$library" > "$tmp/library"
    if comm -12 "$tmp/program" "$tmp/library" | grep .; then
        echo "check_core_only: $program holds code of $(basename "$library")" >&2
        found=1
    fi
done

[ "$found" -eq 0 ] && echo "check_core_only: $(basename "$program") stands on the core layers alone"
exit "$found"
