#!/usr/bin/env bash
# Times mpeph on a whole catalogue: a file in the columns of MPCORB.DAT as
# large as the MPC's (bench/mpcorb_file.py writes one of 1,418,400 objects,
# 267 MB, from Debian's kstars-data), read to its first object, to its last
# and through to its end for a name it does not hold; each run tables ten
# days of the object.
#   bench/catalogue.sh [BUILD]        BUILD defaults to build/release
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
[ -x "$build/mpeph" ] || { echo "$0: no $build/mpeph (make programs PRESET=...)" >&2; exit 2; }
[ -f /usr/share/kstars/asteroids.dat ] || {
  echo "$0: /usr/share/kstars/asteroids.dat is missing (Debian package kstars-data)" >&2
  exit 2
}
work=$(mktemp -d "${TMPDIR:-/tmp}/mpeph-catalogue-XXXXXX")
trap 'rm -rf "$work"' EXIT
objects=$(/usr/bin/python3 bench/mpcorb_file.py "$work/MPCORB.DAT")
echo "MPCORB.DAT of $objects objects, $(($(stat -c %s "$work/MPCORB.DAT") / 1000000)) MB"
cat "$work/MPCORB.DAT" >/dev/null  # read once, so that every run finds it in the page cache
TIMEFORMAT='%R s elapsed, %U s user'
for object in 1 Last "no such object"; do
  printf -- '--object %-16s ' "\"$object\":"
  { time "$build/mpeph" --elements "$work/MPCORB.DAT" --object "$object" --from 2022-08-01 \
      --to 2022-08-10 --step 1 >/dev/null 2>"$work/errors" || true; } 2>&1
done
