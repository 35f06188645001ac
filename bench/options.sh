#!/usr/bin/env bash
# Whole-process timing of a large table under each option that changes the
# computation of a row: mpeph on the elements of (1) Ceres, 1989 October 1.0
# to 1990 January 9.0 at a step of 0.001 day (100,000 rows), console to
# /dev/null; the CPU time of the classic table (ET, 1950.0, geocentric) beside --equinox 2000,
# --ut, --site and --site with --equinox 2000.  Reports the median CPU time
# per row of RUNS runs of each (the runs of the cases interleaved, so that a
# change of the machine's load falls on all of them) and its ratio to the
# classic table's.
#
# With valgrind at hand it also counts the instructions per row of each case
# (callgrind, a 2,001-row table less a 1-row one): a count that the load of a
# shared machine does not move.
#
#   bench/options.sh [path/to/mpeph]     (default build/release/mpeph)
#   RUNS=15 bench/options.sh             (default 9 runs per case)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
mpeph=$(realpath "${1:-$root/build/release/mpeph}")
runs=${RUNS:-9}
rows=100000

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/examples/01_ceres.ELS.IN" "$work/ELS.IN"
dates=(--from 1989-10-01 --to 1990-01-09 --step 0.001)

names=("classic" "--equinox 2000" "--ut" "--site" "--site, --equinox 2000")
options=("" "--equinox 2000" "--ut" "--site 52.5,13.4,40" "--site 52.5,13.4,40 --equinox 2000")

# One run; prints its CPU time (user + system) in seconds: on a shared
# machine the wall time measures the other processes as much as this one.
timed_run() {
  local TIMEFORMAT='%U %S'
  # shellcheck disable=SC2086 # the options are words
  { time (cd "$work" && "$mpeph" "${dates[@]}" $1 >/dev/null); } 2>&1 | awk '{print $1 + $2}'
}

echo "mpeph: $mpeph"
echo "machine: $(nproc) CPUs, $(lscpu | awk -F': *' '/Model name/ {print $2; exit}')"
echo "table: $rows rows, median of $runs runs"
for k in "${!options[@]}"; do : >"$work/times_$k"; done
for ((run = 0; run < runs; run++)); do
  for k in "${!options[@]}"; do timed_run "${options[$k]}" >>"$work/times_$k"; done
done
median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
classic=$(median <"$work/times_0")
for k in "${!options[@]}"; do
  t=$(median <"$work/times_$k")
  awk -v name="${names[$k]}" -v t="$t" -v c="$classic" -v rows="$rows" \
    'BEGIN { printf "  %-24s %7.0f ns/row  %6.3f x classic\n", name, t / rows * 1e9, t / c }'
done

command -v valgrind >/dev/null || exit 0
# Instructions of one run of the dates given after the options.
instructions() {
  local options=$1
  shift
  # shellcheck disable=SC2086 # the options are words
  (cd "$work" && valgrind --tool=callgrind --callgrind-out-file=/dev/null "$mpeph" "$@" $options \
    2>&1 >/dev/null) | awk '/Collected :/ {print $NF}'
}
echo "instructions per row (callgrind; 2001 rows less 1 row):"
for k in "${!options[@]}"; do
  long=$(instructions "${options[$k]}" --from 1989-10-01 --to 1989-10-03 --step 0.001)
  one=$(instructions "${options[$k]}" --from 1989-10-01 --to 1989-10-01)
  per_row=$(((long - one) / 2000))
  [ "$k" -eq 0 ] && classic_row=$per_row
  awk -v name="${names[$k]}" -v n="$per_row" -v c="$classic_row" \
    'BEGIN { printf "  %-24s %7d instructions/row  %6.3f x classic\n", name, n, n / c }'
done
