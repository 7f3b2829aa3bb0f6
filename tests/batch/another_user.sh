#!/usr/bin/env bash
# An installed kavo used by someone who may not write the installation: `cmake --install` into a
# temporary prefix, then the manual's batch script (docs/manual/batch.html, process_one.sh) and a
# macro that saves under a bare name, run by a user who cannot write the install tree. The user's
# own data folder takes the program folder's place: made and seeded with the shipped files on
# first use, which the first run names on stderr. The shift search reads the user's copy of the
# tables first (a row the user added is found), then the rows the site's copy adds (a row the site
# added later is found), and writes its report into the user's data folder; a report that cannot be
# written fails the run.
#   another_user.sh <build folder> <source folder>
# As root the runs are made as `nobody` (setpriv, else runuser); otherwise the tree is made
# read-only. Without either, the test is skipped (exit 77).
set -euo pipefail
build=$1 source=$2
# In /tmp, which every user may pass through, whatever TMPDIR the test was given.
prefix=$(mktemp -d /tmp/kavo-shared.XXXXXX)
cleanup() { chmod -R u+w "$prefix" 2>/dev/null || true; rm -rf "$prefix"; }
trap cleanup EXIT
chmod 755 "$prefix"
cmake --install "$build" --prefix "$prefix/install" >/dev/null
program_folder=$(dirname "$(readlink -f "$prefix/install/bin/kavo")")
# shellcheck source=tests/batch/manual_script.sh
. "$source/tests/batch/manual_script.sh"
user=$prefix/user
mkdir -p "$user/tmp" "$user/data"
write_manual_script "$user/process_one.sh"
python3 "$source/tests/batch/bruker_sets.py" "$user/data" 2
printf 'KAVOMACRO  saves under a bare name\nSET TWO_LETTERED_COMMANDS OFF\nIM %s,\nFT,\nSA spectrum.dat,\n' \
  "$user/data/group01/exp/1/fid" >"$user/bare.mac"
search_macro() {  # search_macro <file> <search>: a macro of one shift search
  printf 'KAVOMACRO  one shift search\nSET TWO_LETTERED_COMMANDS OFF\n%s,\n' "$2" >"$1"
}
search_macro "$user/chloroform.mac" "JJC R 77.4"
search_macro "$user/added.mac" "JJC R 123.45"
search_macro "$user/site.mac" "JJC R 123.4-123.5"

# shellcheck source=tools/another_user.sh
. "$source/tools/another_user.sh"
another_user || { echo "skipped: running as root, and neither setpriv nor runuser can switch to nobody"; exit 77; }
if [ ${#as_user[@]} -gt 0 ]; then
  chown -R nobody "$user"
else
  chmod -R a-w "$prefix/install"
fi
if "${as_user[@]}" sh -c "touch '$program_folder/DATA/probe'" 2>/dev/null; then
  echo "skipped: the install tree stays writable to the test's user"
  exit 77
fi

run() {  # run <stderr file> <command...>: as the user, with the install's bin first on PATH, ended
  # after five minutes
  local errors=$1
  shift
  "${as_user[@]}" env -i PATH="$prefix/install/bin:/usr/bin:/bin" HOME="$user" TMPDIR="$user/tmp" \
    XDG_DATA_HOME="$user/.local/share" QT_QPA_PLATFORM=offscreen timeout 300 "$@" 2>"$errors"
}
before=$(cd "$prefix/install" && find . -printf '%p %s %T@\n' | sort)
own=$user/.local/share/kavo/DATA
cd "$user"
run first.err ./process_one.sh data/group01/exp/1/fid data/group01/spectrum.dat ||
  { echo "the manual's script failed for another user:"; cat first.err; exit 1; }
[ -s data/group01/spectrum.dat ] || { echo "no spectrum written"; exit 1; }
grep -q "kavo: .*cannot be written: your data and imports go to $own/" first.err ||
  { echo "the first run did not name the user's data folder:"; cat first.err; exit 1; }
[ -e "$own/!mycppm.txt" ] || { echo "the user's data folder was not seeded with the shipped files"; exit 1; }
run second.err ./process_one.sh data/group02/exp/1/fid data/group02/spectrum.dat ||
  { echo "the second run failed:"; cat second.err; exit 1; }
if grep -q "cannot be written" second.err; then echo "the data folder was announced again"; exit 1; fi
run bare.err kavo -m "$user/bare.mac" || { echo "the bare-name save failed:"; cat bare.err; exit 1; }
[ -s "$own/spectrum.dat" ] || { echo "SA spectrum.dat did not land in the user's data folder"; exit 1; }
# The shift search: the shipped user table finds chloroform (U05); the report goes to the user's
# data folder, and stderr names it where the browser would have opened it.
run search.err kavo -m "$user/chloroform.mac" || { echo "JJC R 77.4 failed:"; cat search.err; exit 1; }
grep -q "U05" "$own/!hits.htm" 2>/dev/null ||
  { echo "JJC R 77.4 wrote no report with chloroform into $own:"; cat search.err; exit 1; }
grep -qF "$own/!hits.htm" search.err || { echo "stderr does not name the report:"; cat search.err; exit 1; }
# A row the user adds to their copy of the table is found.
printf '4-A\t123.45\tU99\r\n' >>"$own/!mycppm.txt"
run added.err kavo -m "$user/added.mac" || { echo "JJC R 123.45 failed:"; cat added.err; exit 1; }
grep -q "U99" "$own/!hits.htm" || { echo "the row added to the user's table was not found:"; cat added.err; exit 1; }
# A row the site adds to its table after the user's copy was made reaches the user too, after the
# user's own rows; the rows both hold are listed once.
site_table="$program_folder/DATA/!mycppm.txt"
chmod u+w "$site_table"
printf '4-B\t123.46\tS01\r\n' >>"$site_table"
if [ ${#as_user[@]} -eq 0 ]; then chmod a-w "$site_table"; fi
before=$(cd "$prefix/install" && find . -printf '%p %s %T@\n' | sort)
run search.err kavo -m "$user/chloroform.mac" || { echo "JJC R 77.4 failed:"; cat search.err; exit 1; }
[ "$(grep -c "U05" "$own/!hits.htm")" = 1 ] || { echo "a row both tables hold is not listed once:"; cat "$own/!hits.htm"; exit 1; }
run site.err kavo -m "$user/site.mac" || { echo "JJC R 123.4-123.5 failed:"; cat site.err; exit 1; }
grep -q "S01" "$own/!hits.htm" || { echo "the row the site added was not found:"; cat site.err; exit 1; }
grep -q "U99" "$own/!hits.htm" || { echo "the user's own row was not found:"; cat site.err; exit 1; }
# A report that cannot be written (the user's folder and the report made read-only) fails the run
# with the reason, and leaves the last report as it was.
chmod a-w "$own/!hits.htm" "$own"
set +e
run unwritable.err kavo -m "$user/chloroform.mac"
status=$?
set -e
chmod u+w "$own" "$own/!hits.htm"
[ "$status" = 1 ] || { echo "an unwritable report ended the run with $status:"; cat unwritable.err; exit 1; }
grep -q "kavo: .*chloroform.mac:3: .*!hits.htm could not be written" unwritable.err ||
  { echo "the failed report was not named:"; cat unwritable.err; exit 1; }
grep -q "U99" "$own/!hits.htm" || { echo "the last report was changed"; exit 1; }
after=$(cd "$prefix/install" && find . -printf '%p %s %T@\n' | sort)
[ "$before" = "$after" ] || { echo "the install tree changed"; diff <(echo "$before") <(echo "$after"); exit 1; }
echo "installed, and used by another user through the manual's script"
