#!/usr/bin/env bash
# Whole-process timing of a large table: mpeph on the elements of (1) Ceres,
# 1989 October 1.0 to 1990 January 9.0 at a step of 0.001 day (100,000 rows),
# with the console sent to /dev/null and to a file.  Reports the rows per
# second and the time per row (best and median of RUNS runs), the CPU time
# per row, and the peak resident memory of the 100,000-row table beside that
# of a 10,000-row one (it must not grow with the number of rows).
#
# With the benchmark program of the same build at hand it also measures the
# floor of one row (BM_FloorRow), the computation (BM_ComputeObservables)
# and the formatting and output (BM_WriteTableRow), and prints the ratios.
#
#   bench/table.sh [path/to/mpeph]     (default build/release/mpeph)
#   RUNS=9 bench/table.sh              (default 7 runs per case)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
mpeph=$(realpath "${1:-$root/build/release/mpeph}")
runs=${RUNS:-7}
row_bench="$(dirname "$mpeph")/bench/row_bench"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/examples/01_ceres.ELS.IN" "$work/ELS.IN"
printf '1989 10 01.00000\n1990 01 09.00000\n00.00100\n' >"$work/answers_100k"
printf '1989 10 01.00000\n1989 10 11.00000\n00.00100\n' >"$work/answers_10k"

# The rows of the last table written: EPH.OUT less its name and header lines.
rows_written() { echo $(($(wc -l <"$work/EPH.OUT") - 2)); }

# One run; prints "wall user sys" in seconds (bash's clock, 1 ms resolution).
timed_run() {
  local answers=$1 console=$2
  local TIMEFORMAT='%R %U %S'
  { time (cd "$work" && "$mpeph" <"$answers" >"$console"); } 2>&1
}

# Peak resident set size in kB, from /usr/bin/time -v.
peak_kb() {
  local answers=$1 console=$2
  (cd "$work" && /usr/bin/time -v "$mpeph" <"$answers" >"$console" 2>"$work/time_v") || true
  awk -F': *' '/Maximum resident set size/ {print $2}' "$work/time_v"
}

median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
best() { sort -g | head -1; }

echo "mpeph: $mpeph"
echo "machine: $(nproc) CPUs, $(lscpu | awk -F': *' '/Model name/ {print $2; exit}')"
timed_run "$work/answers_100k" /dev/null >/dev/null  # warm the page cache
rows=$(rows_written)
echo "table: $rows rows, EPH.OUT $(wc -c <"$work/EPH.OUT") bytes"
echo

declare -A us_per_row
for sink in /dev/null file; do
  console=/dev/null
  [ "$sink" = file ] && console="$work/console.out"
  : >"$work/times"
  for ((i = 0; i < runs; i++)); do timed_run "$work/answers_100k" "$console" >>"$work/times"; done
  wall_best=$(awk '{print $1}' "$work/times" | best)
  wall_median=$(awk '{print $1}' "$work/times" | median)
  cpu_best=$(awk '{print $2 + $3}' "$work/times" | best)
  us_per_row[$sink]=$(awk -v t="$wall_best" -v n="$rows" 'BEGIN {printf "%.3f", t * 1e6 / n}')
  printf 'console to %-9s wall best %.3f s, median %.3f s; %.0f rows/s; %s us/row; CPU %.3f us/row\n' \
    "$sink" "$wall_best" "$wall_median" "$(awk -v t="$wall_best" -v n="$rows" 'BEGIN {print n / t}')" \
    "${us_per_row[$sink]}" "$(awk -v t="$cpu_best" -v n="$rows" 'BEGIN {print t * 1e6 / n}')"
done

echo
kb_100k=$(peak_kb "$work/answers_100k" /dev/null)
kb_10k=$(peak_kb "$work/answers_10k" /dev/null)
echo "peak memory: $kb_100k kB for $rows rows, $kb_10k kB for $(rows_written) rows"

if [ -x "$row_bench" ]; then
  echo
  "$row_bench" --benchmark_filter='BM_(FloorRow|ComputeObservables|WriteTableRow)$' \
    --benchmark_repetitions="$runs" --benchmark_report_aggregates_only=true \
    --benchmark_format=csv 2>/dev/null >"$work/bench.csv"
  ns() { awk -F, -v name="\"$1_median\"" '$1 == name {print $4}' "$work/bench.csv"; }
  floor=$(ns BM_FloorRow)
  compute=$(ns BM_ComputeObservables)
  output=$(ns BM_WriteTableRow)
  printf 'per row (medians): floor %.0f ns, compute_observables %.0f ns, write_table_row %.0f ns\n' \
    "$floor" "$compute" "$output"
  for sink in /dev/null file; do
    awk -v us="${us_per_row[$sink]}" -v f="$floor" -v s="$sink" \
      'BEGIN {printf "whole process (console to %s) / floor: %.2f\n", s, us * 1000 / f}'
  done
  awk -v o="$output" -v c="$compute" \
    'BEGIN {printf "formatting and output / computation: %.1f%%\n", 100 * o / c}'
fi
