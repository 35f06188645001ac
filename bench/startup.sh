#!/usr/bin/env bash
# Start-up cost: a default run of mpeph (the 17-row table of (1) Ceres, return
# pressed three times) against an empty C++ program built here with the same
# compiler, each run RUNS times in a row; prints the time per run of both and
# their difference (best of five such series).
#
#   bench/startup.sh [path/to/mpeph]     (default build/release/mpeph)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
mpeph=$(realpath "${1:-$root/build/release/mpeph}")
runs=${RUNS:-300}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/examples/01_ceres.ELS.IN" "$work/ELS.IN"
printf '\n\n\n' >"$work/answers"
printf 'int main() { return 0; }\n' >"$work/empty.cpp"
"${CXX:-c++}" -O2 -o "$work/empty" "$work/empty.cpp"

# Seconds for `runs` runs of the command, best of five series.
series() {
  local best=""
  for ((s = 0; s < 5; s++)); do
    local start end
    start=$(date +%s%N)
    for ((i = 0; i < runs; i++)); do (cd "$work" && "$@" <"$work/answers" >/dev/null); done
    end=$(date +%s%N)
    local t=$((end - start))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  echo "$best"
}

empty_ns=$(series "$work/empty")
mpeph_ns=$(series "$mpeph")
awk -v e="$empty_ns" -v m="$mpeph_ns" -v n="$runs" 'BEGIN {
  printf "empty C++ program: %.3f ms per run\n", e / n / 1e6
  printf "mpeph, default 17-row run: %.3f ms per run\n", m / n / 1e6
  printf "difference: %.3f ms\n", (m - e) / n / 1e6
}'
