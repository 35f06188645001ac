#!/usr/bin/env bash
# Whole-process timing of mpeph-chart on large tables: Ceres at a step of
# 0.001 day over 100 days (100,000 rows, one short path), and daily over
# 30 years (10,958 rows, a long path in panels).  Reports the best and the
# median wall time of RUNS runs, the size of the SVG and its panels, and
# whether rsvg-convert renders it.
#
#   bench/chart.sh [build folder]      (default build/release)
#   RUNS=9 bench/chart.sh              (default 5 runs per table)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$(realpath "${1:-$root/build/release}")
mpeph="$build/mpeph"
chart="$build/tools/chart/mpeph-chart"
runs=${RUNS:-5}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$root/examples/01_ceres.ELS.IN" "$work/ELS.IN"

median() { sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
best() { sort -g | head -1; }

one_table() {
  local what=$1 answers=$2
  (cd "$work" && printf "$answers" | "$mpeph" >/dev/null)
  local rows=$(($(wc -l <"$work/EPH.OUT") - 2))
  "$chart" "$work/EPH.OUT" >"$work/chart.svg"  # warm the page cache
  : >"$work/times"
  for ((i = 0; i < runs; i++)); do
    local TIMEFORMAT='%R'
    { time "$chart" "$work/EPH.OUT" >"$work/chart.svg"; } 2>>"$work/times"
  done
  local panels
  panels=$(grep -c '>Panel [0-9]* of ' "$work/chart.svg" || true)
  local rendered=no
  if command -v rsvg-convert >/dev/null &&
    rsvg-convert "$work/chart.svg" -o "$work/chart.png" 2>/dev/null; then
    rendered=yes
  fi
  printf '%s: %d rows; wall best %.3f s, median %.3f s; SVG %d bytes, %d panel(s); rendered: %s\n' \
    "$what" "$rows" "$(best <"$work/times")" "$(median <"$work/times")" \
    "$(wc -c <"$work/chart.svg")" "$((panels > 0 ? panels : 1))" "$rendered"
}

echo "mpeph-chart: $chart"
one_table "Ceres 1989 Oct 1 to 1990 Jan 9, every 0.001 day" \
  '1989 10 01.00000\n1990 01 09.00000\n00.00100\n'
one_table "Ceres 1990 to 2019, every day" '1990 01 01.00000\n2019 12 31.00000\n01.00000\n'
