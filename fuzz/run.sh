#!/usr/bin/env bash
# Runs every fuzz target (or those named) for SECONDS each, as many at once
# as there are processors, seeded from fuzz/seeds/<target>/ (fuzz/make_seeds.py
# writes them). New inputs are kept in build-fuzz/fuzz/corpus/<target>/,
# findings (crash-*, timeout-*, oom-*) in build-fuzz/fuzz/findings/<target>/
# with the run's log beside them.
#   fuzz/run.sh SECONDS [TARGET...]
# Builds the targets first (scripts/sanitize.sh --fuzz-only). Exit status 1
# when any target found something.
set -uo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:?usage: fuzz/run.sh SECONDS [TARGET...]}"
shift
build="${MARVIK_FUZZ_BUILD_DIR:-$here/build-fuzz}"
"$here/scripts/sanitize.sh" --fuzz-only >/dev/null || exit 1
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for t in "$build"/fuzz/fuzz-*; do targets+=("${t##*/fuzz-}"); done
fi
# A small quarantine: the reader targets run thousands of inputs a second,
# and a large one turns each freed buffer into fresh pages for the next input.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:quarantine_size_mb=16}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM=offscreen

# One target; prints one line of result, exit status 1 on a finding.
run_one() {
  local t="$1" corpus="$build/fuzz/corpus/$1" findings="$build/fuzz/findings/$1" seeds="$here/fuzz/seeds/$1"
  mkdir -p "$corpus" "$findings"
  [ -d "$seeds" ] || seeds=""
  local log="$findings/log.txt"
  "$build/fuzz/fuzz-$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" $seeds >"$log" 2>&1
  local status=$?
  local runs
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
  if [ $status -ne 0 ]; then
    echo "fuzz-$t: FOUND something (exit $status); see $log"
    grep -m3 -E 'ERROR: |runtime error|logic error|Test unit written' "$log"
    return 1
  fi
  echo "fuzz-$t: ${runs:-?} inputs in ${seconds} s, nothing found"
}

failed=0
running=0
for t in "${targets[@]}"; do
  if [ $running -ge "$(nproc)" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  run_one "$t" &
  running=$((running + 1))
done
while [ $running -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
[ $failed -eq 0 ] || { echo "fuzz: a target found something (see above)"; exit 1; }
