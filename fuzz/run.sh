#!/usr/bin/env bash
# make fuzz: builds the fuzz targets with clang (installed from Debian when missing), gathers their
# seeds and runs each target for FUZZ_SECONDS seconds, FUZZ_JOBS targets at a time. An input that
# fails is copied into fuzz/regressions/<target>/, where `make test` replays it. Each target's
# executions are written to build/fuzz/report.txt.
#   FUZZ_TARGETS="import_jcamp native"  runs only these targets
#   FUZZ_RUNS=1000000  stops each target after that many executions (FUZZ_SECONDS still bounds it)
set -uo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${FUZZ_SECONDS:-60}
jobs=${FUZZ_JOBS:-2}
runs=${FUZZ_RUNS:-}
build_jobs=${JOBS:-3}
build=$root/build/fuzz
testdata=${KAVO_TESTDATA:-$root/../shared/testdata}

bash tools/install-deps.sh --fuzz || exit 1
if [ ! -f $build/build.ninja ]; then
  CC=clang CXX=clang++ cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=None -DKAVO_FUZZ=ON \
    -DKAVO_TESTS=OFF -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" -DCMAKE_C_FLAGS="-O1 -gline-tables-only" || exit 1
fi
targets=(${FUZZ_TARGETS:-$(cd fuzz/targets && ls fuzz_*.cpp | sed 's/^fuzz_//; s/\.cpp$//')})
cmake --build $build -j "$build_jobs" --target "${targets[@]/#/fuzz_}" || exit 1

# ---- Seeds: the project's own (fuzz/seeds/<target>/) and the sample sets beside the project,
# packed as the targets read them (see fuzz/support/fuzz_files.h). They are made here, never kept
# in the project.
corpus=$build/corpus
sep='#KFUZZ#'
# pack <out> name=file|name==TEXT ...: the named files, in order, missing ones left out.
pack() {
  local out=$1; shift
  : > "$out"
  for pair in "$@"; do
    local name=${pair%%=*} value=${pair#*=}
    if [[ $value == =* ]]; then
      printf '%s%s%s%s' "$name" "$sep" "${value#=}" "$sep" >> "$out"
    elif [ -f "$value" ]; then
      printf '%s%s' "$name" "$sep" >> "$out"; cat "$value" >> "$out"; printf '%s' "$sep" >> "$out"
    fi
  done
}
seed_bruker() {  # <target> [keyword]
  local target=$1 keyword=${2:-} n=0
  for acqus in $(find "$testdata/bruker" -name acqus | sort); do
    local e=$(dirname "$acqus") p=$(dirname "$acqus")/pdata/1
    local params=(set/1/acqus=$e/acqus set/1/acqu2s=$e/acqu2s set/1/pdata/1/procs=$p/procs set/1/pdata/1/proc2s=$p/proc2s)
    [ -n "$keyword" ] && params=(keyword==$keyword "${params[@]}")
    for data in fid ser pdata/1/1r pdata/1/2rr; do
      [ -f "$e/$data" ] || continue
      n=$((n + 1))
      pack "$corpus/$target/testdata-$n" "${params[@]}" set/1/$data=$e/$data
    done
  done
}
seed_single() {  # <target> <name> <files...>
  local target=$1 name=$2 n=0; shift 2
  for f in "$@"; do
    [ -f "$f" ] || continue
    n=$((n + 1))
    pack "$corpus/$target/testdata-$n" "$name=$f"
  done
}
rm -rf "$corpus"
for t in "${targets[@]}"; do
  mkdir -p "$corpus/$t"
  [ -d fuzz/seeds/$t ] && cp fuzz/seeds/$t/* "$corpus/$t/" 2>/dev/null
done
if [ -d "$testdata" ]; then
  for t in "${targets[@]}"; do
    case $t in
      import_bruker_xwin) seed_bruker $t ;;
      import_bruker_unix) seed_bruker $t BRUKERUNIX1 ;;
      importlib) seed_bruker $t ;;
      import_varian)
        n=0
        for d in "$testdata"/varian/*.fid; do
          n=$((n + 1))
          pack "$corpus/$t/testdata-$n" set.fid/procpar=$d/procpar set.fid/text=$d/text set.fid/fid=$d/fid
        done ;;
      import_jcamp) seed_single $t s.dx "$testdata"/jcamp/* ;;
      import_jeol_delta) seed_single $t s.jdf "$testdata"/jeol/*.jdf ;;
      import_galactic) seed_single $t s.spc "$testdata"/spc/* ;;
      import_siemens) seed_single $t s.rda "$testdata"/mrs/*.rda ;;
      import_acr_nema) seed_single $t s.spc "$testdata"/mrs/*.dcm ;;
    esac
  done
else
  echo "No sample sets at $testdata: the targets start from the project's own seeds only."
fi

# ---- Runs.
# Inputs beyond these sizes slow every execution down more than they find: the seeds are cut
# there (a data file after its parameters).
max_len() {
  case $1 in
    import_siemens) echo 20480 ;;  # its files hold 8192 bytes of samples after the header
    import_ge_medical) echo 65536 ;;  # the raw files' headers are 40 to 60 KB
    import_*|native|jcampdxb) echo 8192 ;;
    *) echo 16384 ;;
  esac
}
mkdir -p $build/runs
report=$build/report.txt
: > $report.new
run_one() {
  # Paths are absolute: the shell targets work in a folder of their own.
  local t=$1 work=$build/runs/$1 started=$(date +%s)
  # The corpus a run grew stays for the next run of the target.
  rm -rf "$work/artifacts"; mkdir -p "$work/new" "$work/artifacts"
  # A quarantine of 64 MB instead of 256 keeps freed memory away from reuse for thousands of
  # executions and halves the cost of an execution, most of which is the allocator's.
  TMPDIR=${FUZZ_TMPDIR:-/dev/shm} ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=64} \
    LSAN_OPTIONS=suppressions=$root/fuzz/lsan.supp "$build/bin/fuzz_$t" "$work/new" "$corpus/$t" -max_total_time="$seconds" \
    ${runs:+-runs=$runs} -max_len="$(max_len $t)" -timeout=20 -rss_limit_mb=2560 -malloc_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/artifacts/" -close_fd_mask=1 > "$work/log" 2>&1
  local status=$? executed
  executed=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log" | tail -1)
  # A crash, a sanitizer report, a leak, a time-out or an allocation beyond the limit fails the
  # run; an input slower than 10 s is only named (it stays in the run's folder).
  local found=0 slow=0
  for a in "$work"/artifacts/*; do
    [ -f "$a" ] || continue
    case $(basename "$a") in
      slow-unit-*) slow=$((slow + 1)); continue ;;
    esac
    mkdir -p "fuzz/regressions/$t"
    cp "$a" "fuzz/regressions/$t/"
    found=$((found + 1))
  done
  local outcome="nothing found"
  [ $found -eq 0 ] && [ $status -eq 0 ] || outcome="FAILED ($found inputs kept, log $work/log)"
  [ $slow -eq 0 ] || outcome="$outcome; $slow inputs slower than 10 s in $work/artifacts"
  local took=$(($(date +%s) - started))
  printf '%-22s %6s s  %12s executions  %s\n' "$t" "$took" "${executed:-?}" "$outcome" | tee -a $report.new
}
running=0
for t in "${targets[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if [ $running -ge "$jobs" ]; then wait -n; running=$((running - 1)); fi
done
wait
sort $report.new > $report; rm -f $report.new
echo "Executions per target (build/fuzz/report.txt):"
cat $report
! grep -q FAILED $report
