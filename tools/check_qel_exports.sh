#!/usr/bin/env bash
# Fails unless the table coder library exports exactly initialize_coder, code and decode, and
# needs no library but the C library and the loader (its per-thread state): no Qt, nothing of the
# program's.
# Usage: check_qel_exports.sh LIBRARY
set -euo pipefail
library=${1:?usage: check_qel_exports.sh LIBRARY}
exports=$(nm -D --defined-only "$library" | awk '{print $NF}' | sort | tr '\n' ' ')
if [ "$exports" != "code decode initialize_coder " ]; then
    echo "check_qel_exports: $library exports: $exports" >&2
    exit 1
fi
needed=$(readelf -d "$library" | awk '/NEEDED/ {gsub(/[][]/, "", $NF); print $NF}' | tr '\n' ' ')
for lib in $needed; do
    case "$lib" in
        libc.so.* | ld-linux*.so.*) ;;
        *) echo "check_qel_exports: $library needs $lib" >&2; exit 1 ;;
    esac
done
echo "check_qel_exports: $(basename "$library") exports code, decode and initialize_coder and needs only: ${needed:-nothing}"
