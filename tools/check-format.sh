#!/usr/bin/env bash
# Checks that every C++ source and header tracked by git is laid out as
# .clang-format says, and names the files that are not.
#   tools/check-format.sh          check (exit status 1 when a file differs)
#   tools/check-format.sh --fix    rewrite the files that differ in place
set -euo pipefail
cd "$(dirname "$0")/.."

fix=0
case "${1:-}" in
  "") ;;
  --fix) fix=1 ;;
  *) echo "usage: $0 [--fix]" >&2; exit 2 ;;
esac
command -v clang-format >/dev/null || { echo "$0: clang-format is not installed" >&2; exit 2; }

mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
differ=()
for file in "${files[@]}"; do
  if ! clang-format --dry-run -Werror "$file" >/dev/null 2>&1; then
    differ+=("$file")
  fi
done

if [ ${#differ[@]} -eq 0 ]; then
  echo "clang-format: all ${#files[@]} files are formatted"
  exit 0
fi
if [ "$fix" -eq 1 ]; then
  clang-format -i "${differ[@]}"
  echo "clang-format: rewrote ${#differ[@]} of ${#files[@]} files"
  exit 0
fi
printf '%s\n' "${differ[@]}"
echo "clang-format: ${#differ[@]} of ${#files[@]} files differ (tools/check-format.sh --fix rewrites them)" >&2
exit 1
