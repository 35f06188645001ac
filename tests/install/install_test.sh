#!/bin/sh
# Installs a build into a temporary prefix as `make install` does, checks
# what is there, runs the installed README's sample session and pipeline
# with only that prefix's programs on the PATH, in a fresh folder, and
# uninstalls again.
#   install_test.sh SOURCE BUILD
set -eu

[ $# -eq 2 ] || { echo "usage: $0 SOURCE BUILD" >&2; exit 2; }
source=$(cd "$1" && pwd) build=$(cd "$2" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/mpeph-install-XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix with blank"
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

env -u DESTDIR "$source/cmake/install.sh" install "$build" "$prefix" >"$work/install.log" ||
  { cat "$work/install.log" >&2; echo "FAIL: the installation failed" >&2; exit 1; }

for program in mpeph mpeph-els mpeph-chart; do
  [ -x "$prefix/bin/$program" ] || fail "no program bin/$program"
done
for page in mpeph mpeph-els mpeph-chart; do
  file="$prefix/share/man/man1/$page.1"
  if [ ! -f "$file" ]; then
    fail "no manual page share/man/man1/$page.1"
    continue
  fi
  if command -v groff >/dev/null; then
    warnings=$(groff -ww -man -z "$file" 2>&1)
    [ -z "$warnings" ] || fail "$page.1: groff warns: $warnings"
  fi
  if command -v man >/dev/null; then
    # man finds the page under the prefix by its name alone.
    found=$(MANPATH="$prefix/share/man" man -w "$page" 2>/dev/null || true)
    [ "$found" = "$file" ] || fail "man -w $page gives \"$found\", not $file"
  fi
done
for doc in README.md examples/01_ceres.ELS.IN examples/README.md; do
  [ -f "$prefix/share/doc/mpeph/$doc" ] || fail "no share/doc/mpeph/$doc"
done

# The installed programs, README and samples, in a fresh folder.
mkdir "$work/fresh"
(cd "$work/fresh" && sh "$source/tests/readme/readme_test.sh" \
   "$prefix/share/doc/mpeph/README.md" "$prefix/share/doc/mpeph/examples" "$prefix/bin") ||
  fail "the installed README's session and pipeline"

# The Python module (when the build made it), where the installation said it
# put it, imported from there alone in the fresh folder: its classic table is
# the installed program's.
if [ -n "${MPEPH_PYTHON:-}" ]; then
  python_dir=$(sed -n 's/^-- The Python module mpeph is in \(.*\): .*$/\1/p' "$work/install.log")
  if [ ! -f "$python_dir/mpeph/__init__.py" ]; then
    fail "the installation does not say where the Python module is, or it is not there: \"$python_dir\""
  else
    (cd "$work/fresh" && cp "$prefix/share/doc/mpeph/examples/01_ceres.ELS.IN" ELS.IN &&
       "$prefix/bin/mpeph" --from 1990-01-01 --to 1990-02-01 --step 5 >/dev/null &&
       env LD_PRELOAD="${MPEPH_PYTHON_PRELOAD:-}" ASAN_OPTIONS=detect_leaks=0 \
         PYTHONPATH="$python_dir" PYTHONDONTWRITEBYTECODE=1 "$MPEPH_PYTHON" -s -c '
import sys, mpeph
assert mpeph.__file__.startswith(sys.argv[1]), mpeph.__file__
text = mpeph.table_text(open("ELS.IN").read(), "1990-01-01", "1990-02-01", 5)
sys.exit(text.encode() != open("EPH.OUT", "rb").read())
' "$python_dir") || fail "the installed Python module's table is not the installed program's"
    # The installed README's line after the installation, with the module
    # from the prefix.
    line=$(awk '/<!-- checked: python-one-line/ { marked = 1; next }
                marked && /^\/usr\/bin\/python3 -c / { print; exit }' "$prefix/share/doc/mpeph/README.md")
    [ -n "$line" ] || fail "no Python line after the installation in the installed README"
    shown=$(cd "$work/fresh" && env LD_PRELOAD="${MPEPH_PYTHON_PRELOAD:-}" ASAN_OPTIONS=detect_leaks=0 \
              PYTHONPATH="$python_dir" PYTHONDONTWRITEBYTECODE=1 \
              sh -c "$(printf '%s' "$line" | sed "s|^/usr/bin/python3|$MPEPH_PYTHON -s|")" | tail -n 1)
    [ "$shown" = "[3 rows x 16 columns]" ] || fail "the README's Python line prints \"$shown\""
  fi
fi

env -u DESTDIR "$source/cmake/install.sh" uninstall "$build" "$prefix" >"$work/uninstall.log" ||
  fail "the uninstallation failed: $(cat "$work/uninstall.log")"
left=$(find "$prefix" ! -type d)
[ -z "$left" ] || fail "files left after uninstalling: $left"
[ ! -e "$prefix/share/doc/mpeph" ] || fail "share/doc/mpeph left after uninstalling"

[ "$failures" -eq 0 ] || exit 1
echo "installed, run from the prefix and uninstalled"
