#!/usr/bin/env bash
# Runs every fuzz target (or those named) for SECONDS each, as many at once
# as there are processors, seeded from fuzz/seeds/<target>/ (fuzz/make_seeds.py
# writes them). The edit-and-save targets (save-*), which run hundreds of
# inputs a second rather than thousands, run instead until they have passed
# MARVIK_FUZZ_SAVE_INPUTS inputs (default 1000), and fail when they have
# not within the time that takes at 100 inputs a second (and 30 s to
# start). New inputs are kept in build-fuzz/fuzz/corpus/<target>/, findings
# (crash-*, timeout-*, oom-*) in build-fuzz/fuzz/findings/<target>/ with the
# run's log beside them.
#   fuzz/run.sh SECONDS [TARGET...]
# Builds the targets first (scripts/sanitize.sh --fuzz-only). Each target
# says how many inputs it passed. Exit status 1 when any target found
# something or an edit-and-save target passed too few inputs.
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

save_inputs="${MARVIK_FUZZ_SAVE_INPUTS:-1000}"
save_limit=$(( save_inputs / 100 + 30 ))

# One target; prints one line of result, exit status 1 on a finding or,
# for an edit-and-save target, too few inputs passed.
run_one() {
  local t="$1" corpus="$build/fuzz/corpus/$1" findings="$build/fuzz/findings/$1" seeds="$here/fuzz/seeds/$1"
  mkdir -p "$corpus" "$findings"
  [ -d "$seeds" ] || seeds=""
  local log="$findings/log.txt"
  local limit=(-max_total_time="$seconds") least=0
  case "$t" in
    save-*)
      least=$save_inputs
      # -runs ends the run once it passed that many inputs; the time only
      # bounds a target grown too slow, which then fails for its count.
      limit=(-runs="$save_inputs" -max_total_time="$save_limit")
      ;;
  esac
  local started=$SECONDS
  "$build/fuzz/fuzz-$t" "${limit[@]}" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" $seeds >"$log" 2>&1
  local status=$?
  local took=$(( SECONDS - started ))
  local runs
  runs=$(grep -a -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
  if [ $status -ne 0 ]; then
    echo "fuzz-$t: FOUND something (exit $status) after ${runs:-?} inputs; see $log"
    grep -a -m3 -E 'ERROR: |runtime error|logic error|finding: |Test unit written' "$log"
    return 1
  fi
  if [ "${runs:-0}" -lt "$least" ]; then
    echo "fuzz-$t: only ${runs:-0} inputs passed in ${took} s, fewer than the $least wanted; see $log"
    return 1
  fi
  echo "fuzz-$t: ${runs:-?} inputs passed in ${took} s, nothing found"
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
