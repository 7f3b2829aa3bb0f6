#!/usr/bin/env bash
# Formats the project's C and C++ sources with clang-format (.clang-format at the top), or with
# --check lists every file whose text differs from the formatter's output and fails when one does.
#   tools/check_format.sh [--check] [file...]     (no files: every tracked source of the tree)
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
if [ "${1:-}" = --check ]; then
  check=1
  shift
fi
formatter=${CLANG_FORMAT:-clang-format}
command -v "$formatter" >/dev/null || { echo "check_format: $formatter is missing (make deps)" >&2; exit 2; }
if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'src/*.c' 'tests/*.cpp' 'tests/*.h' 'tests/*.c' \
    'bench/*.cpp' 'bench/*.h' 'fuzz/*.cpp' 'fuzz/*.h' 'tools/*.cpp' 'tools/*.h')
fi
if [ $check -eq 0 ]; then
  [ ${#files[@]} -eq 0 ] || "$formatter" -i --style=file "${files[@]}"
  exit 0
fi
differ=0
for f in "${files[@]}"; do
  if ! "$formatter" --style=file "$f" | cmp -s - "$f"; then
    echo "not formatted: $f"
    differ=$((differ + 1))
  fi
done
if [ $differ -gt 0 ]; then
  echo "check_format: $differ file(s) differ from clang-format's output (make format fixes them)" >&2
  exit 1
fi
echo "check_format: ${#files[@]} files formatted"
