#!/usr/bin/env bash
# Differential run of two builds of mpeph: every sample of examples/ through
# both, over tables that reach every form of row (the default table, a long
# span of whole days, a fine step, a century) and under every option that
# changes a row (--equinox 2000, --ut, --site), the console and the table
# file compared byte for byte.  For a change that must leave every output
# as it was (a faster row, a moved computation).
#   bench/differential.sh OLD_MPEPH NEW_MPEPH
set -euo pipefail
cd "$(dirname "$0")/.."
old=$(realpath "$1")
new=$(realpath "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/mpeph-differential-XXXXXX")
trap 'rm -rf "$work"' EXIT

spans=(
  ""
  "--from 1900-01-01 --to 2099-12-31 --step 7"
  "--from 1989-10-01 --to 1989-10-11 --step 0.001"
  "--from 1582-10-01 --to 1583-01-01 --step 0.25"
  "--from 2029-04-13 --to 2029-04-15 --step 10m"
)
options=("" "--equinox 2000" "--ut" "--site 52.5,13.4,40" "--site -33.934,18.477,20 --equinox 2000")

runs=0
differ=0
for elements in examples/*.ELS.IN; do
  cp "$elements" "$work/ELS.IN"
  for span in "${spans[@]}"; do
    for option in "${options[@]}"; do
      # The dialogue's default table only without options.
      if [ -z "$span" ] && [ -n "$option" ]; then continue; fi
      for side in old new; do
        binary=$old
        [ "$side" = new ] && binary=$new
        # shellcheck disable=SC2086 # the spans and options are words
        (cd "$work" && printf '\n\n' | "$binary" $span $option >"$side.console" 2>"$side.err" || true)
        mv "$work/EPH.OUT" "$work/$side.EPH.OUT" 2>/dev/null || : >"$work/$side.EPH.OUT"
      done
      runs=$((runs + 1))
      for part in console err EPH.OUT; do
        if ! cmp -s "$work/old.$part" "$work/new.$part"; then
          echo "differ: $elements ${span:-(dialogue)} $option: $part"
          differ=$((differ + 1))
        fi
      done
    done
  done
done
echo "$runs runs of $(ls examples/*.ELS.IN | wc -l) samples: $differ outputs differ"
[ "$differ" -eq 0 ]
