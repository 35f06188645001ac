#!/usr/bin/env bash
# Whole-process time of the rows for programs: `mpeph --format csv` (and
# json) for the 100,000-row Ceres table of table.sh (1989 10 01 to 1990 01 09
# every 0.001 day), console to /dev/null, best and median of RUNS (7) runs.
# With a second program (OTHER=path) the two are run alternately, one right
# after the other, so that both see the same load.
#   bench/rows.sh [mpeph]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
mpeph=$(realpath "${1:-$root/build/release/mpeph}")
other=${OTHER:+$(realpath "$OTHER")}
runs=${RUNS:-7}
rows=100001

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/examples/01_ceres.ELS.IN" "$work/ELS.IN"

one_run() {
  local program=$1 format=$2
  local TIMEFORMAT='%R'
  { time (cd "$work" && "$program" --format "$format" --from 1989-10-01 --to 1990-01-09 \
    --step 0.001 >/dev/null); } 2>&1
}

report() {
  local label=$1
  shift
  sort -n <<<"$(printf '%s\n' "$@")" | awk -v rows=$rows -v label="$label" '
    { t[NR] = $1 }
    END {
      best = t[1]; median = t[int((NR + 1) / 2)]
      printf "  %-34s best %.3f s (%.0f rows/s, %.2f us/row), median %.3f s\n",
             label, best, rows / best, best / rows * 1e6, median
    }'
}

for format in csv json; do
  echo "--format $format, $rows rows"
  mine=()
  theirs=()
  for ((k = 0; k < runs; ++k)); do
    mine+=("$(one_run "$mpeph" "$format")")
    if [[ -n $other ]]; then theirs+=("$(one_run "$other" "$format")"); fi
  done
  report "$mpeph" "${mine[@]}"
  if [[ -n $other ]]; then report "$other" "${theirs[@]}"; fi
done
