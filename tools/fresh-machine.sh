#!/usr/bin/env bash
# Proves the README's first steps on a machine that has nothing but a
# minimal Debian 12: makes a new Debian root (debootstrap, variant minbase,
# from the mirror this machine's apt uses), installs in it exactly the
# packages of the README's install line, clones the project, runs
# `make run` (return at both questions) and `make test`, and reports what
# failed and what was skipped, with the reason each skipped test gave.
# The new root is removed at the end, also after a failure or an interrupt.
#
#   tools/fresh-machine.sh [--source REPO] [--ref REF] [--dir DIR] [--logs DIR]
#                          [--as-root] [--keep]
#
#   --source REPO  the repository to clone (default: the one this script is in)
#   --ref REF      what to check out after the clone (default: REPO's HEAD)
#   --dir DIR      where to make the new root (default: a new folder in /var/tmp)
#   --logs DIR     where to keep the logs (default: build/fresh-machine of REPO)
#   --as-root      build and test as root (default: as a new ordinary user,
#                  as a person would after the installation)
#   --keep         keep the new root (to look around in it afterwards)
#
# Runs as root (debootstrap and chroot need it) and needs debootstrap,
# unshare (util-linux) and the network to the package mirror.  The builds
# run with CMAKE_BUILD_PARALLEL_LEVEL as set here (3 when unset).  Exit
# status 0 when the installation, `make run` and `make test` all succeed
# (skipped tests allowed), 1 when one of them fails, 2 for a wrong call.
set -euo pipefail

usage() { sed -n '10,19p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }

here=$(cd "$(dirname "$0")/.." && pwd)
source_repo=$here ref=HEAD root= logs= as_root=0 keep=0
while [ $# -gt 0 ]; do
  case $1 in
    --source) [ $# -ge 2 ] || usage; source_repo=$(cd "$2" && pwd); shift 2 ;;
    --ref) [ $# -ge 2 ] || usage; ref=$2; shift 2 ;;
    --dir) [ $# -ge 2 ] || usage; root=$2; shift 2 ;;
    --logs) [ $# -ge 2 ] || usage; logs=$2; shift 2 ;;
    --as-root) as_root=1; shift ;;
    --keep) keep=1; shift ;;
    -h | --help) usage ;;
    *) echo "$0: unknown argument \"$1\"" >&2; usage ;;
  esac
done

say() { echo "fresh-machine: $*"; }
die() { echo "fresh-machine: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || die "run it as root (debootstrap and chroot need root)"
for tool in debootstrap unshare chroot git findmnt; do
  command -v "$tool" >/dev/null || die "$tool is not installed (Debian: apt-get install debootstrap util-linux git)"
done
commit=$(git -C "$source_repo" rev-parse --verify "$ref^{commit}") ||
  die "$source_repo has no commit $ref"

# The packages of the README's install line, as that commit has them.
mapfile -t packages < <(git -C "$source_repo" show "$commit:README.md" | "$here/tools/readme-packages.sh" needed -)
[ ${#packages[@]} -gt 0 ] || die "the README of ${commit:0:12} has no install line that can be read"

# The mirrors this machine's apt uses (deb822 sources or sources.list).
mirror_of() {
  local suite=$1
  {
    { cat /etc/apt/sources.list.d/*.sources 2>/dev/null || true; } | awk -v suite="$suite" '
      /^[[:space:]]*$/ { if (uri != "" && has) print uri; uri = ""; has = 0; next }
      /^URIs:/ { uri = $2 }
      /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == suite) has = 1 }
      END { if (uri != "" && has) print uri }
    '
    { cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true; } |
      sed -E 's/\[[^]]*\]//' | awk -v suite="$suite" '$1 == "deb" && $3 == suite { print $2 }'
  } | awk "NR == 1"
}
mirror=$(mirror_of bookworm)
mirror=${mirror:-http://deb.debian.org/debian}
security=$(mirror_of bookworm-security)
security=${security:-http://deb.debian.org/debian-security}

# The new root is a folder of its own: a new one, or an empty one named by
# --dir (it is removed at the end, with all that is in it).
if [ -z "$root" ]; then
  root=$(mktemp -d /var/tmp/mpeph-fresh.XXXXXX)
elif [ -e "$root" ] && [ -n "$(ls -A "$root" 2>/dev/null)" ]; then
  die "--dir $root is not empty: name a new or an empty folder"
fi
mkdir -p "$root"
root=$(cd "$root" && pwd)
[ "$root" != / ] || die "the new root cannot be /"
[ -n "$logs" ] || logs=$source_repo/build/fresh-machine
mkdir -p "$logs"
logs=$(cd "$logs" && pwd)
rm -f "$logs"/*.log "$logs/step" "$logs/lists"

# The steps inside run in a mount and PID namespace of their own: when it
# ends (normally, by an error or by a signal), every process in it is ended
# and every mount made for it is gone, so that removing the root removes
# only the root's own files.
inside_pid=
cleanup() {
  local status=$?
  trap - EXIT INT TERM HUP
  if [ -n "$inside_pid" ]; then
    # unshare leaves SIGTERM and SIGINT to its child: SIGKILL ends it, and
    # with it (--kill-child) everything in its namespace.
    kill -KILL "$inside_pid" 2>/dev/null || true
    wait "$inside_pid" 2>/dev/null || true
  fi
  if [ "$keep" -eq 1 ]; then
    say "the new root is kept in $root"
  elif findmnt -rn -o TARGET | awk -v r="$root" 'index($0, r "/") == 1 || $0 == r' | grep -q .; then
    say "something is still mounted under $root: it is left in place" >&2
  else
    rm -rf --one-file-system "$root"
  fi
  exit "$status"
}
trap cleanup EXIT
# Runs the command in a mount and PID namespace of its own, in the
# background so that a signal to this script is handled at once.
isolated() {
  unshare --mount --pid --fork --kill-child --propagation private "$@" &
  inside_pid=$!
  local status=0
  wait "$inside_pid" || status=$?
  inside_pid=
  return "$status"
}
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

say "source $source_repo at ${commit:0:12}; new root $root; logs in $logs"
say "packages of the README's line: ${packages[*]}"

say "debootstrap --variant=minbase bookworm from $mirror"
if ! isolated debootstrap --variant=minbase bookworm "$root" "$mirror" >"$logs/debootstrap.log" 2>&1; then
  tail -n 20 "$logs/debootstrap.log" >&2
  die "debootstrap failed (the end of $logs/debootstrap.log is above)"
fi
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
EOF
cp /etc/resolv.conf "$root/etc/resolv.conf" 2>/dev/null || true
chmod 755 "$root"
# The project as a repository to clone from: the commit alone, as main.
git init -q --bare --initial-branch=main "$root/project.git"
git -C "$source_repo" push -q "$root/project.git" "$commit:refs/heads/main"

# What runs inside the new root: the installation as root, then the clone,
# `make run` and `make test` as a person would run them.
cat >"$root/fresh-steps.sh" <<'EOF'
#!/bin/bash
set -u
export DEBIAN_FRONTEND=noninteractive LC_ALL=C.UTF-8 PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
step() { echo "$1" >/logs/step; }
step install
apt-get update -q >/logs/install.log 2>&1 &&
  apt-get install -y -q "$@" >>/logs/install.log 2>&1 || exit 10
if [ "$AS_ROOT" = 1 ]; then
  run_as() { HOME=/root bash -c "$1"; }
  home=/root
else
  useradd --create-home --shell /bin/bash observer
  chown -R observer: /project.git
  run_as() { runuser -u observer -- env HOME=/home/observer bash -c "$1"; }
  home=/home/observer
fi
step clone
run_as "git clone /project.git $home/mpeph" >/logs/clone.log 2>&1 || exit 11
step run
run_as "cd $home/mpeph && printf '\n\n' | CMAKE_BUILD_PARALLEL_LEVEL=$LEVEL make run" >/logs/make-run.log 2>&1 || exit 12
step test
run_as "cd $home/mpeph && CMAKE_BUILD_PARALLEL_LEVEL=$LEVEL make test" >/logs/make-test.log 2>&1
status=$?
cp "$home/mpeph/build/release/Testing/Temporary/LastTest.log" /logs/LastTest.log 2>/dev/null
[ $status -eq 0 ] || exit 13
step done
EOF
chmod +x "$root/fresh-steps.sh"

say "installing the packages, cloning, make run, make test (minutes; logs in $logs)"
status=0
AS_ROOT=$as_root LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-3} isolated bash -c '
  set -e
  root=$1 logs=$2
  shift 2
  mount -t proc proc "$root/proc"
  mount -t sysfs sys "$root/sys"
  mount --rbind /dev "$root/dev"
  mkdir -p "$root/logs"
  mount --bind "$logs" "$root/logs"
  exec chroot "$root" env AS_ROOT="$AS_ROOT" LEVEL="$LEVEL" /fresh-steps.sh "$@"
' inside "$root" "$logs" "${packages[@]}" || status=$?

# The report.
step=$(cat "$logs/step" 2>/dev/null || echo start)
case $status in
  0) ;;
  10) say "FAILED: apt-get install of the README's line (the end of $logs/install.log):"
      tail -n 15 "$logs/install.log" ;;
  11) say "FAILED: git clone (the end of $logs/clone.log):"; tail -n 15 "$logs/clone.log" ;;
  12) say "FAILED: make run (the end of $logs/make-run.log):"; tail -n 25 "$logs/make-run.log" ;;
  13) ;;
  *) say "FAILED at the step \"$step\" (status $status)" ;;
esac
if [ -f "$logs/make-run.log" ] && [ "$status" -ne 12 ] && [ "$step" != run ]; then
  rows=$(grep -c -E '^[0-9]{4} [0-9]{2} [0-9]{2} ' "$logs/make-run.log" || true)
  say "make run: passed, the table has $rows rows ($logs/make-run.log)"
fi
if [ -f "$logs/make-test.log" ]; then
  summary=$(grep -E 'tests passed, [0-9]+ tests? failed out of' "$logs/make-test.log" | tail -n 1)
  if [ -z "$summary" ]; then
    say "make test: FAILED before the tests ran (the end of $logs/make-test.log):"
    tail -n 25 "$logs/make-test.log"
  else
    # ctest's lists after the summary: the tests that did not run, those
    # that failed.
    awk '/^The following tests did not run:/ { list = "skipped" ; next }
         /^The following tests FAILED:/ { list = "failed"; next }
         list && /^[[:space:]]+[0-9]+ - / { sub(/^[[:space:]]+[0-9]+ - /, ""); sub(/ \([^)]*\)$/, ""); print list, $0; next }
         list { list = "" }' "$logs/make-test.log" >"$logs/lists"
    failed=$(awk '$1 == "failed"' "$logs/lists" | wc -l)
    skipped=$(awk '$1 == "skipped"' "$logs/lists" | wc -l)
    total=$(echo "$summary" | sed -E 's/.* out of ([0-9]+).*/\1/')
    say "make test: $total tests: $((total - failed - skipped)) passed, $failed failed, $skipped skipped"
    awk '$1 == "failed" { print "  FAILED  " $2 }' "$logs/lists"
    # Each skipped test with the reason it gave: the lines after
    # GoogleTest's "Skipped", a script's "skipped: ..." line, pytest's
    # SKIPPED lines.  A test that passed with some of its cases skipped
    # inside (pytest's "N skipped") is listed too, not counted as passed.
    awk 'FNR == NR { if ($1 == "skipped") want[$2] = 1; next }
         /^[0-9]+\/[0-9]+ Test: / { name = $3; reason = ""; grab = 0; inside = ""; next }
         /: Skipped$/ { grab = 1; next }
         /^\[  SKIPPED \]/ { grab = 0 }
         /^skipped: / { $0 = substr($0, 10); if (index(reason, $0) == 0) reason = reason (reason == "" ? "" : "; ") $0 }
         /^SKIPPED \[/ { sub(/^SKIPPED \[[0-9]+\] /, ""); if (index(reason, $0) == 0) reason = reason (reason == "" ? "" : "; ") $0 }
         / passed.* [0-9]+ skipped/ || /^[0-9]+ skipped/ { inside = $0 }
         grab && NF && index(reason, $0) == 0 { reason = reason (reason == "" ? "" : " ") $0 }
         /^<end of output>/ {
           if (name in want) seen[name] = reason
           else if (inside != "") partly[name] = inside (reason == "" ? "" : ": " reason)
           name = ""
         }
         END {
           for (n in want) print "  skipped " n ": " (seen[n] == "" ? "(no reason given)" : seen[n])
           for (n in partly) print "  passed with cases skipped " n ": " partly[n]
         }' "$logs/lists" "$logs/LastTest.log" 2>/dev/null | sort
    [ "$failed" -eq 0 ] || status=13
  fi
fi
if [ "$status" -eq 0 ]; then
  say "PASSED: the README's line, make run and make test on a fresh Debian 12"
else
  say "FAILED (logs in $logs)"
  exit 1
fi
