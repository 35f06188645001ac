#!/usr/bin/env bash
# The classic row printer beside the writers of the rows for programs, per
# row: row_bench's BM_MakePrintRecord (a printed row of the field engine,
# full and place-only rows alternating), BM_RowText/json:0 (a CSV row of
# RowWriter) and BM_RowText/json:1 (a JSON Lines row), on the same 1,500
# computed rows of Ceres.
#
# Prints the median CPU time per row of RUNS repetitions (Google Benchmark),
# then, with valgrind at hand, the instructions per row (callgrind, collected
# inside the writer's function only, divided by its calls): a count that the
# load of a shared machine does not move.  For the writers it also gives the
# part spent in the shortest round-trip conversions of the doubles
# (std::to_chars), which every number must take.
#
#   bench/row_writers.sh [path/to/row_bench]   (default build/release/bench/row_bench)
#   RUNS=9 bench/row_writers.sh                (default 5 repetitions)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
bench=$(realpath "${1:-$root/build/release/bench/row_bench}")
runs=${RUNS:-5}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

names=("classic row printer" "CSV writer" "JSON Lines writer")
filters=('^BM_MakePrintRecord$' '^BM_RowText/json:0$' '^BM_RowText/json:1$')
functions=('mpeph::table::make_print_record*' 'mpeph::rows::RowWriter::append_row*'
           'mpeph::rows::RowWriter::append_row*')

echo "row_bench: $bench"
echo "machine: $(nproc) CPUs, $(lscpu | awk -F': *' '/Model name/ {print $2; exit}'), load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "CPU time per row, median of $runs repetitions:"
for k in "${!names[@]}"; do
  "$bench" --benchmark_filter="${filters[$k]}" --benchmark_repetitions="$runs" \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
    awk -F, -v name="${names[$k]}" \
      '$1 ~ /_median"?$/ { printf "  %-22s %7.0f ns/row\n", name, $4 }'
done

command -v valgrind >/dev/null || exit 0
# The cost and the calls of the function of each line of the calls that
# callgrind_annotate lists, for the lines that match $1: "cost calls".
calls_of() {
  awk -v pattern="$1" '
    $0 ~ pattern && match($0, /\(([0-9,]+)x\)/) {
      calls = substr($0, RSTART + 1, RLENGTH - 3); gsub(",", "", calls)
      cost = $1; gsub(",", "", cost)
      total_cost += cost; total_calls += calls
    }
    END { print total_cost + 0, total_calls + 0 }'
}
echo "instructions per row (callgrind):"
for k in "${!names[@]}"; do
  valgrind --tool=callgrind --callgrind-out-file="$work/out" --toggle-collect="${functions[$k]}" \
    "$bench" --benchmark_filter="${filters[$k]}" --benchmark_min_time=0.2 >/dev/null 2>&1
  callgrind_annotate --inclusive=yes --tree=calling "$work/out" >"$work/calls"
  pattern=${functions[$k]%\*}
  read -r cost rows < <(grep -F -- ">   ???:$pattern" "$work/calls" | calls_of .)
  read -r conversions count < <(grep -F -- '>   ???:std::to_chars(char*, char*, double)' \
    "$work/calls" | calls_of .)
  if [ "$k" -eq 0 ]; then
    classic=$((cost / rows))
    conversions_text=""
  else
    conversions_text=$(awk -v c="$conversions" -v n="$count" -v rows="$rows" \
      'BEGIN { if (n > 0) printf ", of which %.0f in %.1f conversions of doubles (%.0f each)", c / rows, n / rows, c / n }')
  fi
  awk -v name="${names[$k]}" -v cost="$cost" -v rows="$rows" -v classic="$classic" \
    -v more="$conversions_text" \
    'BEGIN { printf "  %-22s %7.0f instructions/row  %5.2f x classic%s\n", name, cost / rows, cost / rows / classic, more }'
done
