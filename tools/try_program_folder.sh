#!/usr/bin/env bash
# A program folder tried as its user meets it: the manual help opens (with the pages made from the
# program's tables) and the shipped macros and shift tables beside the program, the demo macro run
# in batch, and a shift search that writes its report.
#   try_program_folder.sh [--other-user] <kavo>
# <kavo> is the program, or the link to it that an installation puts in <prefix>/bin. With
# --other-user the runs are made by someone who may not write the program folder, as on a shared
# installation: as root by `nobody` (setpriv, else runuser), otherwise by this user with the
# program folder made read-only while they run. Their data and the search report then go to the
# user's own data folder.
set -euo pipefail
# shellcheck source=tools/another_user.sh
. "$(dirname "$0")/another_user.sh"
other_user=false
if [ "${1:-}" = --other-user ]; then
  other_user=true
  shift
fi
[ $# = 1 ] || { echo "usage: try_program_folder.sh [--other-user] <kavo>"; exit 2; }
kavo=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
folder=$(dirname "$(readlink -f "$kavo")")
for f in manual/index.html manual/commands.html manual/macros.html manual/configuration.html KAVO.INI \
  libQEL.so MAC/demo.mac MAC/2d_states.mac DATA/example.fid 'DATA/!mycppm.txt' 'DATA/!mycnames.txt' \
  'DATA/!myhppm.txt' 'DATA/!myhnames.txt'; do
  [ -s "$folder/$f" ] || { echo "the program folder $folder has no $f"; exit 1; }
done

# The user's home: in /tmp, which every user may pass through.
home=$(mktemp -d /tmp/kavo-user.XXXXXX)
read_only=false
cleanup() {
  if $read_only; then chmod -R u+w "$folder"; fi
  rm -rf "$home"
}
trap cleanup EXIT
chmod 755 "$home"
mkdir "$home/tmp"
as_user=()
data=$folder/DATA
if $other_user; then
  data=$home/.local/share/kavo/DATA
  another_user || { echo "running as root, and neither setpriv nor runuser can switch to nobody"; exit 1; }
  if [ ${#as_user[@]} -gt 0 ]; then
    chown -R nobody "$home"
  else
    read_only=true
    chmod -R a-w "$folder"
  fi
  if "${as_user[@]}" sh -c "touch '$folder/DATA/probe'" 2>/dev/null; then
    rm -f "$folder/DATA/probe"
    echo "the program folder $folder stays writable to the user who tries it"
    exit 1
  fi
fi

run() {  # run <macro> <stderr file>: kavo in batch on the macro, as the user, ended after five minutes
  "${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$home" TMPDIR="$home/tmp" XDG_DATA_HOME="$home/.local/share" \
    QT_QPA_PLATFORM=offscreen timeout 300 "$kavo" -m "$1" 2>"$2"
}
cd "$home"
# The demo: the example FID read, transformed, phased and saved in the data folder.
if ! $other_user; then rm -f "$data/spectrum.dat"; fi
run "$folder/MAC/demo.mac" demo.err || { echo "kavo failed to run the demo:"; cat demo.err; exit 1; }
[ -s "$data/spectrum.dat" ] || { echo "the demo wrote no spectrum into $data:"; cat demo.err; exit 1; }
# A shift search: chloroform (U05) from the shipped user table, listed in the report.
printf 'KAVOMACRO  a shift search\nSET TWO_LETTERED_COMMANDS OFF\nJJC R 77.4,\n' >search.mac
if ! $other_user; then rm -f "$data/!hits.htm"; fi
run "$home/search.mac" search.err || { echo "JJC R 77.4 failed:"; cat search.err; exit 1; }
grep -q U05 "$data/!hits.htm" 2>/dev/null ||
  { echo "JJC R 77.4 wrote no report with chloroform into $data:"; cat search.err; exit 1; }
echo "The program folder $folder: manual, macros and tables beside the program; the demo and a shift" \
  "search ran$($other_user && echo " for a user who may not write it")"
