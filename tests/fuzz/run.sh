#!/usr/bin/env bash
# Builds the libFuzzer targets (AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs them all at once, each for a bounded time on a copy of its seed
# corpus, so the repository stays clean.  Fails when a target finds a crash,
# a leak, a timeout or an out-of-memory input; the input is left in the work
# folder that the script names.
#   tests/fuzz/run.sh [SECONDS]
#   SECONDS        seconds per target (default: FUZZ_SECONDS, else 60); the
#                  continuous integration runs a short smoke run, a campaign
#                  gives it minutes or hours
#   FUZZ_PRESET    the CMake preset that builds the targets (default fuzz;
#                  the asan preset builds them beside the tests)
#   FUZZ_BUILD     build folder (default build/<preset>)
#   FUZZ_RUNS      a target also stops after this many executions
#   FUZZ_TARGETS   the targets to run (default all of them)
#   FUZZ_FORK      each target runs in this many processes at once (libFuzzer's
#                  fork mode), its executions counted together
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=${1:-${FUZZ_SECONDS:-60}}
preset=${FUZZ_PRESET:-fuzz}
build=${FUZZ_BUILD:-build/$preset}
targets=(field_read field_edit element_record run options els signal chart_table chart_sky
         python_request row_text)
if [ -n "${FUZZ_TARGETS:-}" ]; then read -r -a targets <<<"$FUZZ_TARGETS"; fi
runs=()
if [ -n "${FUZZ_RUNS:-}" ]; then runs=(-runs="$FUZZ_RUNS"); fi
if [ -n "${FUZZ_FORK:-}" ]; then runs+=(-fork="$FUZZ_FORK"); fi

cmake --preset "$preset" -B "$build" >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

# The work folder in memory where there is one: fuzz_run and fuzz_signal
# keep their ELS.IN and EPH.OUT in a folder under TMPDIR, and creating,
# truncating and removing them on a disk costs more than the runs.
memory=/tmp
if [ -d /dev/shm ] && [ -w /dev/shm ]; then memory=/dev/shm; fi
work=$(mktemp -d "${TMPDIR:-$memory}/mpeph-fuzz-run-XXXXXX")
export TMPDIR="$work"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1

# One target for the given time; its output in $work/<target>.log.
fuzz_one() {
  local target=$1 corpus="$work/$1" dict=()
  mkdir -p "$corpus"
  cp tests/fuzz/corpus/"$target"/* "$corpus"/
  if [ -f tests/fuzz/"$target".dict ]; then dict=(-dict=tests/fuzz/"$target".dict); fi
  "$build/tests/fuzz/fuzz_$target" "$corpus" "${dict[@]}" "${runs[@]}" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$work/$target-" >"$work/$target.log" 2>&1
}

echo "== fuzzing ${targets[*]}: ${seconds}s each, side by side"
pids=()
for target in "${targets[@]}"; do
  fuzz_one "$target" &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  log="$work/$target.log"
  echo "== fuzz_$target"
  if ! wait "${pids[$i]}"; then
    echo "fuzz_$target FAILED; log and input in $work:"
    grep -E 'ERROR|SUMMARY|Test unit written' "$log" | head -n 20 || tail -n 30 "$log"
    failed=1
  fi
  grep -E '^#[0-9]+(.*(DONE|pulse)|: cov)' "$log" | tail -n 1 || true
  grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "$log" || true
  echo "corpus: $(ls "$work/$target" | wc -l) inputs"
done

if [ "$failed" -ne 0 ]; then
  exit 1
fi
rm -rf "$work"
echo "fuzzing: no failure"
