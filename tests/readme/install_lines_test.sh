#!/bin/sh
# The README's two install lines and the packages .ci/run installs name the
# same packages, so that neither can drift from the other: each package of
# .ci/run's `need+=(...)` list stands in one of the two lines, each package
# of the lines in that list, and no package in both lines.
#   install_lines_test.sh README CI_RUN PACKAGES_TOOL
set -eu
[ $# -eq 3 ] || { echo "usage: $0 README CI_RUN PACKAGES_TOOL" >&2; exit 2; }
readme=$1 ci_run=$2 tool=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/mpeph-install-XXXXXX")
trap 'rm -rf "$work"' EXIT

for which in needed optional; do
  "$tool" "$which" "$readme" >"$work/$which.lines" || { echo "FAIL: the README's $which install line cannot be read" >&2; exit 1; }
  sort "$work/$which.lines" >"$work/$which"
done
sort -u "$work/needed" "$work/optional" >"$work/readme"
grep -o 'need+=([^)]*)' "$ci_run" | sed 's/^need+=(//; s/)$//' | tr ' ' '\n' | sed '/^$/d' |
  sort -u >"$work/ci"

failures=0
for p in $(comm -13 "$work/readme" "$work/ci"); do
  echo "FAIL: .ci/run installs $p, which neither install line of the README names" >&2
  failures=$((failures + 1))
done
for p in $(comm -23 "$work/readme" "$work/ci"); do
  echo "FAIL: the README's install lines name $p, which .ci/run does not install when absent" >&2
  failures=$((failures + 1))
done
for p in $(comm -12 "$work/needed" "$work/optional"); do
  echo "FAIL: $p stands in both install lines of the README" >&2
  failures=$((failures + 1))
done
[ "$failures" -eq 0 ] || exit 1
echo "the README's lines and .ci/run agree on $(wc -l <"$work/readme") packages"
