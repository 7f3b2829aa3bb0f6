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
# A second install keeps what the site changed: the settings, a user table and a shipped macro
# edited in between stay, the shipped ones go beside them and the install names them; a file left
# alone is replaced.
ini=$program_folder/KAVO.INI table="$program_folder/DATA/!mycppm.txt"
macro=$(find "$source/MAC" -name '*.mac' | sort | head -n 1)
site_macro=$program_folder/MAC/$(basename "$macro")
[ -s "$site_macro" ] || { echo "the program folder has no MAC/$(basename "$macro")"; exit 1; }
[ -s "$program_folder/MAC/demo.mac" ] || { echo "the program folder has no MAC/demo.mac"; exit 1; }
printf 'NO_FILE_OVERWRITE=FALSE\n' >>"$ini"
printf 'CH9\t99.9\t1\n' >>"$table"
printf '; changed at this site\n' >>"$site_macro"
for f in "$ini" "$table" "$site_macro"; do cp "$f" "$f.site"; done
cmake --install "$build" --prefix "$prefix" >"$prefix/install.out"
for f in "$ini" "$table" "$site_macro"; do
  grep -qF "Kept: $f (changed here)" "$prefix/install.out" || { echo "the install did not name the kept $f"; exit 1; }
  [ -s "$f.shipped" ] || { echo "no shipped copy beside $f"; exit 1; }
  cmp -s "$f" "$f.site" || { echo "the reinstall overwrote the site's $f"; exit 1; }
  rm "$f.site"
done
cmp -s "$table.shipped" "$source/DATA/!mycppm.txt" || { echo "the shipped table beside the site's is not the shipped one"; exit 1; }
cmp -s "$site_macro.shipped" "$macro" || { echo "the shipped macro beside the site's is not the shipped one"; exit 1; }
for f in "DATA/!myhppm.txt" MAC/demo.mac; do
  [ ! -e "$program_folder/$f.shipped" ] || { echo "the unchanged $f was kept as changed"; exit 1; }
done
# A file the site changed back to the shipped one is replaced again at the next install.
cp "$table.shipped" "$table"
cp "$site_macro.shipped" "$site_macro"
cmake --install "$build" --prefix "$prefix" >"$prefix/install.out"
[ ! -e "$table.shipped" ] || { echo "the table changed back is still kept"; exit 1; }
[ ! -e "$site_macro.shipped" ] || { echo "the macro changed back is still kept"; exit 1; }
QT_QPA_PLATFORM=offscreen TMPDIR=$prefix timeout 120 "$prefix/bin/kavo" -m "$program_folder/MAC/demo.mac"
[ -s "$program_folder/DATA/spectrum.dat" ] || { echo "the installed demo wrote no spectrum"; exit 1; }
echo "installed, built against and run"
