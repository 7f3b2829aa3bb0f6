#!/usr/bin/env bash
# `make run`'s last step (tools/run_program.sh) with DISPLAY naming a display no server answers and
# no other display or platform named: the program cannot open its window, so the demo runs offscreen
# and writes its spectrum into the program folder's DATA/.
#   run_unreachable.sh <kavo> <source folder>
set -euo pipefail
kavo=$1 source=$2
display=99
if [ -e "/tmp/.X11-unix/X$display" ]; then
  echo "a server answers on :$display here; skipped"
  exit 77
fi
folder=$(dirname "$(readlink -f "$kavo")")
out=$folder/DATA/spectrum.dat
rm -f "$out"
log=$(mktemp "${TMPDIR:-/tmp}/kavo-run.XXXXXX")
trap 'rm -f "$log"' EXIT
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:$display timeout 300 \
  bash "$source/tools/run_program.sh" "$kavo" >"$log" 2>&1 || { echo "run_program.sh failed:"; cat "$log"; exit 1; }
[ -s "$out" ] || { echo "no spectrum written to $out:"; cat "$log"; exit 1; }
grep -q "cannot be reached" "$log" || { echo "the run did not say why it ran the demo:"; cat "$log"; exit 1; }
echo "DISPLAY=:$display with no server: the demo wrote $out"
