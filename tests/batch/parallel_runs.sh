#!/usr/bin/env bash
# The manual's batch script (docs/manual/batch.html, process_one.sh) over Bruker folders whose names
# all end in exp/1, four runs at a time for several rounds, as its GNU parallel line runs it: every
# spectrum must equal the one the same set gives when processed alone, and no run may leave its
# import in the program folder.
#   parallel_runs.sh <kavo program> <source folder>
set -euo pipefail
program=$1 source=$2
sets=12 rounds=3
work=$(mktemp -d "${TMPDIR:-/tmp}/kavo-parallel.XXXXXX")
trap 'rm -rf "$work"' EXIT
# shellcheck source=tests/batch/manual_script.sh
. "$source/tests/batch/manual_script.sh"
cd "$work"
write_manual_script process_one.sh
# kavo on PATH is the program under a watchdog: a run that never ends fails its round.
mkdir bin && printf '#!/bin/sh\nexec timeout 300 %q "$@"\n' "$program" >bin/kavo && chmod +x bin/kavo
export PATH=$work/bin:$PATH
# All runs share one temp folder, as the runs of one user do.
export TMPDIR=$work/tmp
mkdir "$TMPDIR"
python3 "$source/tests/batch/bruker_sets.py" data "$sets"
program_data=$(dirname "$(readlink -f "$program")")/DATA
rm -f "$program_data/\$exp_1"
# The imports ("$" and the set's name) in the program folder before the runs: none may be added.
imports() { (cd "$program_data" && find . -maxdepth 1 -name '$*' | sort); }
imports_before=$(imports)

# Each set alone, one after another: what every later run must give.
mkdir alone
for fid in data/group*/exp/1/fid; do
  group=${fid#data/}; group=${group%%/*}
  ./process_one.sh "$fid" "$(dirname "$fid")/spectrum.dat" 2>"alone/$group.err" ||
    { echo "$group alone failed:"; cat "alone/$group.err"; exit 1; }
  mv "$(dirname "$fid")/spectrum.dat" "alone/$group.dat"
done

run_all() {
  if command -v parallel >/dev/null && parallel --version 2>/dev/null | grep -q GNU; then
    find data -name fid | parallel -j 4 ./process_one.sh {} {//}/spectrum.dat
  else
    find data -name fid | xargs -P 4 -I{} sh -c './process_one.sh "$1" "$(dirname "$1")/spectrum.dat"' _ {}
  fi
}

failed=0
for round in $(seq "$rounds"); do
  run_all 2>"round$round.err" || { echo "round $round: a run failed:"; cat "round$round.err"; exit 1; }
  for fid in data/group*/exp/1/fid; do
    group=${fid#data/}; group=${group%%/*}
    out=$(dirname "$fid")/spectrum.dat
    if ! cmp -s "$out" "alone/$group.dat"; then
      echo "round $round: $group's spectrum differs from the one it gives alone"
      failed=1
    fi
    rm -f "$out"
  done
done
left=$(find "$TMPDIR" -mindepth 2 -maxdepth 2 -name 'run-*')
if [ -n "$left" ]; then
  echo "runs left their scratch folders behind: $left"
  failed=1
fi
added=$(comm -13 <(echo "$imports_before") <(imports))
if [ -n "$added" ]; then
  echo "runs left imports in the program folder $program_data: $added"
  failed=1
fi
[ "$failed" = 0 ] && echo "$((sets * rounds)) runs, four at a time: every spectrum as the set gives it alone"
exit "$failed"
