#!/usr/bin/env bash
# Installs the programs, manual pages and documents of a build under a prefix,
# or removes them again.
#   cmake/install.sh install   BUILD PREFIX
#   cmake/install.sh uninstall BUILD PREFIX
# DESTDIR, when set, stages the installation below that folder (packaging).
# Uninstalling removes exactly the files that installing this tree would put
# under PREFIX (found by a staged installation into a temporary folder), and
# then the documents' folder and the Python package's where they are left
# empty; nothing else.
set -euo pipefail

usage() {
  echo "usage: $0 install|uninstall BUILD PREFIX" >&2
  exit 2
}
[ $# -eq 3 ] || usage
mode=$1 build=$2 prefix=$3
case "$prefix" in
  /*) ;;
  *) echo "$0: PREFIX must be an absolute path, not \"$prefix\"" >&2; exit 2 ;;
esac
destdir=${DESTDIR:-}

case "$mode" in
  install)
    DESTDIR="$destdir" cmake --install "$build" --prefix "$prefix"
    ;;
  uninstall)
    stage=$(mktemp -d "${TMPDIR:-/tmp}/mpeph-uninstall-XXXXXX")
    trap 'rm -rf "$stage"' EXIT
    DESTDIR="$stage" cmake --install "$build" --prefix "$prefix" >/dev/null
    root="$stage$prefix"
    (cd "$root" && find . ! -type d) | while IFS= read -r file; do
      target="$destdir$prefix/${file#./}"
      if [ -e "$target" ] || [ -L "$target" ]; then
        rm -f -- "$target"
        echo "-- Removed: $target"
      fi
    done
    # The documents' own folder and its subfolders, deepest first, when empty.
    docdir=$(cd "$root" && find . -type d -path './share/doc/mpeph*' | sort -r)
    for dir in $docdir; do
      rmdir -- "$destdir$prefix/${dir#./}" 2>/dev/null || true
    done
    # The Python package's folder, with the compiled files the interpreter
    # left in its __pycache__.
    (cd "$root" && find . -type d -path './lib/python*/mpeph') | while IFS= read -r dir; do
      package="$destdir$prefix/${dir#./}"
      rm -rf -- "$package/__pycache__"
      rmdir -- "$package" 2>/dev/null || true
    done
    ;;
  *) usage ;;
esac
