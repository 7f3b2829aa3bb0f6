#!/usr/bin/env bash
# `make run` after the build: kavo in its window where one can open; where none can (no display
# named, or one named that cannot be reached, as a stale DISPLAY of an ssh session), the demo macro
# run offscreen instead, its spectrum written to the program folder's DATA/spectrum.dat.
#   run_program.sh <kavo>
set -uo pipefail
[ $# = 1 ] || { echo "usage: run_program.sh <kavo>"; exit 2; }
kavo=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
folder=$(dirname "$(readlink -f "$kavo")")
# kavo ends with this code, before any window, when it finds no display it can use.
no_display=2
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" != offscreen ]; then
  "$kavo"
  status=$?
  [ $status -eq $no_display ] || exit $status
  echo "The display ${DISPLAY:-$WAYLAND_DISPLAY} cannot be reached: kavo runs its demo macro offscreen"
else
  echo "No display: kavo runs its demo macro offscreen"
fi
out=$folder/DATA/spectrum.dat
rm -f "$out"
QT_QPA_PLATFORM=offscreen timeout 120 "$kavo" -m "$folder/MAC/demo.mac" || { echo "kavo failed to run the demo"; exit 1; }
[ -s "$out" ] || { echo "The demo wrote no spectrum"; exit 1; }
echo "Spectrum written to $out"
