#!/usr/bin/env bash
# Formats the project's C and C++ sources with clang-format (.clang-format at the top), or with
# --check lists every file whose text differs from the formatter's output and fails when one does.
# --changed checks only the lines a change touched: those that differ between the work tree and
# where it left BASE (the merge base; BASE is origin/main or main when not given), and fails with
# the formatter's diff when one of them is not formatted. CI runs --check over the whole tree.
#   tools/check_format.sh [--check] [file...]     (no files: every tracked source of the tree)
#   tools/check_format.sh --changed [BASE]
set -euo pipefail
cd "$(dirname "$0")/.."
sources=(src tests bench fuzz tools)
extensions=c,cpp,h
if [ "${1:-}" = --changed ]; then
  formatter=${CLANG_FORMAT:-clang-format}
  command -v "$formatter" >/dev/null || { echo "check_format: $formatter is missing (make deps)" >&2; exit 2; }
  ref=${2:-}
  if [ -z "$ref" ]; then
    for candidate in origin/main main; do
      if git rev-parse -q --verify "$candidate^{commit}" >/dev/null; then ref=$candidate; break; fi
    done
  fi
  [ -n "$ref" ] || { echo "check_format: no base to compare with (name one: --changed BASE)" >&2; exit 2; }
  base=$(git merge-base HEAD "$ref") || { echo "check_format: $ref shares no history with HEAD" >&2; exit 2; }
  set +e
  out=$(git clang-format --binary "$(command -v "$formatter")" --style file --extensions "$extensions" \
    --diff "$base" -- "${sources[@]}" 2>&1)
  rc=$?
  set -e
  case "$out" in
    "no modified files to format"* | "clang-format did not modify any files"*)
      echo "check_format: the lines changed since ${base:0:12} are formatted"
      exit 0 ;;
  esac
  printf '%s\n' "$out"
  [ $rc -ne 0 ] || rc=1
  echo "check_format: lines changed since ${base:0:12} differ from clang-format's output (above);" \
    "git clang-format $base formats just those lines" >&2
  exit $rc
fi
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
# A hundred files a formatter, one formatter a core: the whole tree is checked in CI and before
# every landing. The formatter names each line it would change; the files are listed once.
mapfile -t unformatted < <(printf '%s\0' "${files[@]}" |
  xargs -0 -r -P "$(nproc)" -n 100 "$formatter" --style=file --dry-run --Werror 2>&1 >/dev/null |
  sed -nE 's/^(.+):[0-9]+:[0-9]+: error: code should be clang-formatted.*/\1/p' | sort -u)
for f in "${unformatted[@]}"; do echo "not formatted: $f"; done
differ=${#unformatted[@]}
if [ $differ -gt 0 ]; then
  echo "check_format: $differ file(s) differ from clang-format's output (make format fixes them)" >&2
  exit 1
fi
echo "check_format: ${#files[@]} files formatted"
