#!/bin/sh
# The README's sample session and its pipeline, run as the README gives them
# and compared with what the programs print, so that the README cannot drift
# from the programs.
#   readme_test.sh README EXAMPLES BINDIR...
# README is the README.md to check, EXAMPLES the folder of the sample element
# files, each BINDIR a folder holding mpeph and mpeph-els.  The checked blocks
# are the fenced blocks that follow a line "<!-- checked: NAME ... -->".
# In a block, a line "..." stands for one or more lines left out; lines are
# compared without their carriage returns and trailing blanks.
set -eu

[ $# -ge 3 ] || { echo "usage: $0 README EXAMPLES BINDIR..." >&2; exit 2; }
readme=$1 examples=$(cd "$2" && pwd)
shift 2
path=
for dir in "$@"; do path="$path$(cd "$dir" && pwd):"; done
# Only the programs under test, and the system's own tools (no /usr/local).
PATH="${path}/usr/bin:/bin"
export PATH

work=$(mktemp -d "${TMPDIR:-/tmp}/mpeph-readme-XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# The block after the marker of NAME, without its fences.
block() {
  awk -v name="$1" '
    index($0, "<!-- checked: " name " ") == 1 || $0 == "<!-- checked: " name " -->" { marked = 1; next }
    marked && !inside && /^```/ { inside = 1; next }
    inside && /^```/ { found = 1; exit }
    inside { print }
    marked && !inside && !/^```/ { exit }
    END { if (!found) exit 1 }
  ' "$readme"
}

# Lines without carriage returns, trailing blanks and the file's final Ctrl-Z.
plain() {
  tr -d '\r\032' | sed 's/[[:blank:]]*$//'
}

# Whether the lines of ACTUAL are those of EXPECTED, "..." standing for one
# or more lines; tells the first difference.
matches() {
  awk -v what="$3" '
    NR == FNR { expected[++n] = $0; next }
    { actual[++m] = $0 }
    END {
      j = 1
      for (i = 1; i <= n; i++) {
        if (expected[i] == "...") {
          if (i == n) { if (j > m) { bad = "nothing where ... stands at the end"; break } j = m + 1; continue }
          k = j + 1
          while (k <= m && actual[k] != expected[i + 1]) k++
          if (k > m) { bad = "line " i + 1 " of the README block not found after ...: " expected[i + 1]; break }
          j = k
          continue
        }
        if (j > m) { bad = "output ends before line " i " of the README block: " expected[i]; break }
        if (actual[j] != expected[i]) {
          bad = "line " i " of the README block: " expected[i] "\n  output line " j ": " actual[j]
          break
        }
        j++
      }
      if (!bad && j <= m) bad = "output goes on after the README block, line " j ": " actual[j]
      if (bad) { print what ": " bad > "/dev/stderr"; exit 1 }
    }
  ' "$1" "$2"
}

# The sample session: examples/01_ceres.ELS.IN, return at both questions.
if block "sample session" >"$work/session.expected"; then
  mkdir "$work/session"
  cp "$examples/01_ceres.ELS.IN" "$work/session/ELS.IN"
  status=0
  (cd "$work/session" && printf '\n\n' | mpeph >console) || status=$?
  [ "$status" -eq 0 ] || fail "sample session: mpeph ended with status $status"
  plain <"$work/session/console" >"$work/session.actual"
  matches "$work/session.expected" "$work/session.actual" "sample session" || fail "sample session"
else
  fail "no checked block \"sample session\" in $readme"
fi

# The pipeline, run as the README writes it, on an MPCORB.DAT that holds the
# Icarus line of mpeph-els --help (the README says so) beside another object
# (a line as the MPC publishes it, cut after the semimajor axis).
if block "pipeline" >"$work/pipeline.command" && block "pipeline table" >"$work/table.expected"; then
  mkdir "$work/pipeline"
  icarus=$(mpeph-els --help | grep '^01566 ' || true)
  [ -n "$icarus" ] || fail "mpeph-els --help shows no line of 01566 (Icarus), as the README says"
  {
    echo '02102   16.00  0.15 K25BL 347.35567   61.49853   94.35226   64.00516  0.2993501  0.67264934   1.2900610'
    echo "$icarus"
  } >"$work/pipeline/MPCORB.DAT"
  [ "$(wc -l <"$work/pipeline.command")" -eq 1 ] || fail "the pipeline block is not one command line"
  # mpeph is run through a wrapper that keeps the answers the pipeline sends,
  # so that they can be set against the answers the dialogue reads.
  mkdir "$work/wrap"
  printf '#!/bin/sh\ncat >"%s/answers"\nexec "%s" <"%s/answers"\n' \
    "$work" "$(command -v mpeph)" "$work" >"$work/wrap/mpeph"
  chmod +x "$work/wrap/mpeph"
  status=0
  (cd "$work/pipeline" && PATH="$work/wrap:$PATH" sh -c "$(cat "$work/pipeline.command")" \
    >console 2>errors) || status=$?
  [ "$status" -eq 0 ] || fail "pipeline: ended with status $status: $(cat "$work/pipeline/errors")"
  [ -s "$work/pipeline/errors" ] && fail "pipeline: wrote to standard error: $(cat "$work/pipeline/errors")"
  if [ -f "$work/pipeline/EPH.OUT" ]; then
    plain <"$work/pipeline/EPH.OUT" >"$work/table.actual"
    matches "$work/table.expected" "$work/table.actual" "pipeline table" || fail "pipeline table"
    # The block shows the whole table, so that every row is compared.
    grep -qx '[.][.][.]' "$work/table.expected" &&
      fail "pipeline table: the README block leaves rows out"
    tail -n 1 "$work/pipeline/console" | plain | grep -qx 'Stop - Program terminated.' ||
      fail "pipeline: the console does not end with the stop text"
    # Each answer read is echoed as a line feed alone; every other console
    # line ends with a carriage return and a line feed.
    read=$(grep -c -v "$(printf '\r')\$" "$work/pipeline/console" || true)
    sent=$(wc -l <"$work/answers")
    [ "$sent" -eq "$read" ] ||
      fail "pipeline: sends $sent answers where the dialogue reads $read"
  else
    fail "pipeline: no EPH.OUT"
  fi
else
  fail "no checked blocks \"pipeline\" and \"pipeline table\" in $readme"
fi

# The comet pipeline, run as the README writes it, on a CometEls.txt that
# holds the README's comet line beside another comet.
if block "comet line" >"$work/comet.line" && block "comet pipeline" >"$work/comet.command" &&
  block "comet ELS.IN" >"$work/comet.els.expected" &&
  block "comet table" >"$work/comet.table.expected"; then
  mkdir "$work/comet"
  {
    echo '0109P         1992 12 19.8047  0.979463  0.962634  153.2308  139.5093  113.3770  20240629   4.0  6.0  109P/Swift-Tuttle'
    cat "$work/comet.line"
  } >"$work/comet/CometEls.txt"
  [ "$(wc -l <"$work/comet.command")" -eq 1 ] || fail "the comet pipeline block is not one command line"
  status=0
  (cd "$work/comet" && sh -c "$(cat "$work/comet.command")" >console 2>errors) || status=$?
  [ "$status" -eq 0 ] || fail "comet pipeline: ended with status $status: $(cat "$work/comet/errors")"
  plain <"$work/comet/ELS.IN" >"$work/comet.els.actual"
  matches "$work/comet.els.expected" "$work/comet.els.actual" "comet ELS.IN" || fail "comet ELS.IN"
  if [ -f "$work/comet/EPH.OUT" ]; then
    plain <"$work/comet/EPH.OUT" >"$work/comet.table.actual"
    matches "$work/comet.table.expected" "$work/comet.table.actual" "comet table" ||
      fail "comet table"
  else
    fail "comet pipeline: no EPH.OUT"
  fi
else
  fail "no checked blocks \"comet line\", \"comet pipeline\", \"comet ELS.IN\" and \"comet table\" in $readme"
fi

# The commands of "For today's observer": each block "command NAME" is one
# command line, run in a folder of its own that holds the sample files as
# examples/ and an MPCORB.DAT of the Icarus line of mpeph-els --help and the
# line of the block "mpcorb lines"; what
# it writes to standard output must be the block "output NAME", and it must
# end with status 0 and write nothing to standard error.
icarus=$(mpeph-els --help | grep '^01566 ' || true)
names=$(sed -n 's/^<!-- checked: command \([a-z0-9-]*\) -->$/\1/p' "$readme")
case " $(echo $names) " in
*" observer-pipeline "*) ;;
*) fail "no checked block \"command observer-pipeline\" in $readme" ;;
esac
for name in $names; do
  dir="$work/command-$name"
  mkdir "$dir"
  { echo "$icarus"; block "mpcorb lines" || true; } >"$dir/MPCORB.DAT"
  cp -R "$examples" "$dir/examples"
  if ! block "command $name" >"$dir/command" || ! block "output $name" >"$dir/expected"; then
    fail "command $name: no checked block \"output $name\" beside it"
    continue
  fi
  [ "$(wc -l <"$dir/command")" -eq 1 ] || fail "command $name: the block is not one command line"
  status=0
  (cd "$dir" && sh -c "$(cat "$dir/command")" >output 2>errors) || status=$?
  [ "$status" -eq 0 ] || fail "command $name: ended with status $status: $(cat "$dir/errors")"
  [ -s "$dir/errors" ] && fail "command $name: wrote to standard error: $(cat "$dir/errors")"
  plain <"$dir/output" >"$dir/actual"
  matches "$dir/expected" "$dir/actual" "command $name" || fail "command $name"
done

# The pictures: a line "<!-- checked: picture NAME WRITTEN FILE -->" says
# that the file WRITTEN, which command NAME wrote in its folder, is FILE of
# the repository (the picture the README shows), byte for byte.
pictures=$(sed -n 's/^<!-- checked: picture \([a-z0-9-]*\) \([^ ]*\) \([^ ]*\) -->$/\1 \2 \3/p' "$readme")
set -- $pictures
while [ $# -ge 3 ]; do
  if ! cmp -s "$work/command-$1/$2" "$(dirname "$readme")/$3"; then
    fail "picture $3: not what command $1 draws into $2"
  fi
  shift 3
done

[ "$failures" -eq 0 ] || exit 1
echo "README sample session, pipelines, commands and pictures: as the programs print them"
