#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz preset: AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time on a copy of
# its seed corpus, so the repository stays clean.  Fails when a target finds
# a crash, a leak, a timeout or an out-of-memory input; the input is left in
# the work folder that the script names.
#   FUZZ_SECONDS   seconds per target (default 60)
#   FUZZ_BUILD     build folder (default build/fuzz)
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=${FUZZ_SECONDS:-60}
build=${FUZZ_BUILD:-build/fuzz}

cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" --target fuzz_field_read fuzz_element_record fuzz_run fuzz_els

work=$(mktemp -d "${TMPDIR:-/tmp}/mpeph-fuzz-run-XXXXXX")
# fuzz_run keeps its ELS.IN and EPH.OUT in a folder under TMPDIR.
export TMPDIR="$work"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1

failed=0
for target in field_read element_record run els; do
  corpus="$work/$target"
  mkdir -p "$corpus"
  cp tests/fuzz/corpus/"$target"/* "$corpus"/
  log="$work/$target.log"
  echo "== fuzz_$target: ${seconds}s"
  if ! "$build/tests/fuzz/fuzz_$target" "$corpus" \
        -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
        -print_final_stats=1 -artifact_prefix="$work/$target-" >"$log" 2>&1; then
    echo "fuzz_$target FAILED; log and input in $work:"
    grep -E 'ERROR|SUMMARY|Test unit written' "$log" | head -n 20 || tail -n 30 "$log"
    failed=1
  fi
  grep -E '^#[0-9]+.*(DONE|pulse)' "$log" | tail -n 1 || true
  grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' "$log" || true
  echo "corpus: $(ls "$corpus" | wc -l) inputs"
done

if [ "$failed" -ne 0 ]; then
  exit 1
fi
rm -rf "$work"
echo "fuzzing: no failure"
