#!/bin/sh
# Prints the Debian packages of one of the README's install lines, one a
# line: the fenced block after "<!-- install: needed -->" (everything
# `make run` and `make test` need) or "<!-- install: optional -->".
#   tools/readme-packages.sh needed|optional [README]
# README defaults to the README.md beside tools/; "-" reads standard input.
# Exit status 1 when the block is missing, is not one `apt-get install`
# line, or holds a word that is not a package name.
set -eu
case ${1:-} in
  needed | optional) which=$1 ;;
  *) echo "usage: $0 needed|optional [README]" >&2; exit 2 ;;
esac
readme=${2:-$(dirname "$0")/../README.md}
[ "$readme" = - ] && readme=/dev/stdin
awk -v marker="<!-- install: $which -->" '
  $0 == marker { marked = 1; next }
  marked && /^```/ { if (inside) { closed = 1; exit } inside = 1; next }
  inside { words = words " " $0; next }
  marked && NF { exit }
  END {
    n = split(words, w, " ")
    if (!closed || n < 3 || w[1] != "apt-get" || w[2] != "install") {
      print "no block of one apt-get install line after " marker > "/dev/stderr"; exit 1
    }
    for (i = 3; i <= n; i++) {
      if (w[i] !~ /^[a-z0-9][a-z0-9.+-]+$/) { print "not a package name: " w[i] > "/dev/stderr"; exit 1 }
      print w[i]
    }
  }
' "$readme"
