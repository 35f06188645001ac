#!/usr/bin/env bash
# Whole-process speed of mpeph-els: generates a file of 100,000 minor-planet
# records in the MPCORB.DAT format (RECORDS=), with its text header, converts
# it RUNS times (default 5) and prints the best and the median wall time, the
# records per second and the peak resident memory.
#   bench/els.sh [path/to/mpeph-els]
set -euo pipefail
cd "$(dirname "$0")/.."
els=${1:-build/release/tools/els/mpeph-els}
records=${RECORDS:-100000}
runs=${RUNS:-5}
work=$(mktemp -d "${TMPDIR:-/tmp}/mpeph-els-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

# Numbered minor planets from (1) on, main-belt to near-Earth orbits; n is
# Kepler's mean motion of a, as the MPC prints it.
{
  printf 'MINOR PLANET CENTER ORBIT DATABASE (MPCORB)\n\n'
  printf -- '-%.0s' $(seq 1 160); printf '\n'
  awk -v n="$records" 'BEGIN {
    digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
    for (k = 1; k <= n; k++) {
      lead = int(k / 10000)
      des = substr(digits, lead + 1, 1) sprintf("%04d", k % 10000)
      a = 1.0 + 3.0 * ((k * 7919) % 10007) / 10007.0
      e = 0.02 + 0.6 * ((k * 104729) % 9973) / 9973.0
      mm = 0.9856076686 / (a ^ 1.5)
      printf "%-7s %5.2f %5.2f %5s %9.5f  %9.5f  %9.5f  %9.5f  %9.7f %11.8f %11.7f\n", \
        des, 10 + (k % 900) / 100.0, 0.15, "K25BL", (k * 37.77) % 360, (k * 91.3) % 360, \
        (k * 13.1) % 360, (k % 3000) / 100.0, e, mm, a
    }
  }'
} > "$work/MPCORB.DAT"

times=()
for _ in $(seq 1 "$runs"); do
  start=$(date +%s.%N)
  "$els" "$work/MPCORB.DAT" > "$work/ELS.IN" 2> "$work/err.txt" || true
  end=$(date +%s.%N)
  times+=("$(echo "$end - $start" | bc -l)")
done
lines=$(wc -l < "$work/ELS.IN")
warnings=$(wc -l < "$work/err.txt")
sorted=$(printf '%s\n' "${times[@]}" | sort -g)
best=$(echo "$sorted" | head -n 1)
median=$(echo "$sorted" | sed -n "$(( (runs + 1) / 2 ))p")
printf 'records %d, lines written %d, messages %d\n' "$records" "$lines" "$warnings"
printf 'best %.3f s, median %.3f s: %.0f records per second (best)\n' "$best" "$median" \
  "$(echo "$records / $best" | bc -l)"
/usr/bin/time -f 'peak resident memory %M KB' "$els" "$work/MPCORB.DAT" 2>&1 >/dev/null | tail -n 1 || true
