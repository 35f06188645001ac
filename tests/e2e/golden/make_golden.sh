#!/usr/bin/env bash
# Captures the golden runs: for each case, mpeph is run on the element line
# named in CASES with the answers of <case>.answers, and the console bytes and
# EPH.OUT are kept as <case>.console and <case>.EPH.OUT.  A capture is only a
# candidate: golden_test.cpp checks every fixture's rows against relations
# that do not come from mpeph (calendar, step, orbit bounds, the Sun's
# distance) before it is trusted.
#   usage: tests/e2e/golden/make_golden.sh path/to/mpeph
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
examples="$here/../../../examples"
mpeph="$(realpath "$1")"
declare -A CASES=(
  [ceres_default]=01_ceres [ceres_span]=01_ceres
  [vesta_default]=04_vesta_named [vesta_span]=04_vesta_named
  [eros_default]=06_eros [eros_span]=06_eros
  [austin_default]=16_austin_parabolic [austin_span]=16_austin_parabolic
)
for name in "${!CASES[@]}"; do
  work="$(mktemp -d)"
  cp "$examples/${CASES[$name]}.ELS.IN" "$work/ELS.IN"
  (cd "$work" && "$mpeph" < "$here/$name.answers" > "$here/$name.console") || true
  cp "$work/EPH.OUT" "$here/$name.EPH.OUT"
  rm -rf "$work"
done
