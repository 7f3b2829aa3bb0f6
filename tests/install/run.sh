#!/usr/bin/env bash
# Installs the build into a temporary prefix, builds the plain C program use_libraries.c against
# the installed headers and libraries through pkg-config, and runs it on the shared test spectrum;
# then runs the installed program on its demo macro through the link in <prefix>/bin.
#   run.sh <build folder> <source folder> <C compiler> [compiler flags...]
set -euo pipefail
build=$1 source=$2 cc=$3
shift 3
prefix=$(mktemp -d "${TMPDIR:-/tmp}/kavo-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/kavo include/morvex.h include/qel.h; do
  [ -e "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
export PKG_CONFIG_PATH=$(dirname "$(find "$prefix" -name morvex.pc)")
libdir=$(pkg-config --variable=libdir morvex)
for lib in libMorvex.so.1 libQEL.so.1; do
  objdump -p "$libdir/$lib" | grep -q "SONAME *$lib" || { echo "$lib has no soname $lib"; exit 1; }
done
# shellcheck disable=SC2046
"$cc" "$@" -std=c99 -Wall -Werror -o "$prefix/use_libraries" "$source/tests/install/use_libraries.c" \
  $(pkg-config --cflags --libs morvex qel) -Wl,-rpath,"$libdir"
mkdir "$prefix/out"
"$prefix/use_libraries" "$source/tests/install/spectrum.dx" "$prefix/out"
# The installed program finds its folder through the link, and its data and macros in it.
program_folder=$(dirname "$(readlink -f "$prefix/bin/kavo")")
[ -e "$program_folder/libQEL.so" ] || { echo "the program folder has no libQEL.so"; exit 1; }
# The manual with the pages made from the program's tables, and the shipped shift tables.
for f in manual/index.html manual/commands.html manual/macros.html manual/configuration.html \
  'DATA/!mycppm.txt' 'DATA/!mycnames.txt' 'DATA/!myhppm.txt' 'DATA/!myhnames.txt'; do
  [ -s "$program_folder/$f" ] || { echo "the program folder has no $f"; exit 1; }
done
QT_QPA_PLATFORM=offscreen TMPDIR=$prefix timeout 120 "$prefix/bin/kavo" -m "$program_folder/MAC/demo.mac"
[ -s "$program_folder/DATA/spectrum.dat" ] || { echo "the installed demo wrote no spectrum"; exit 1; }
echo "installed, built against and run"
