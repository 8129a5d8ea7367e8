#!/usr/bin/env bash
# The layout of every C++ file the repository holds, as .clang-format sets it.
#   format.sh          rewrites the files that differ
#   format.sh --check  changes nothing; names each file that differs and
#                      exits 1 if any does (the test suite runs this)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
cd "$here"
tool="$(command -v clang-format-14 || command -v clang-format || true)"
if [ -z "$tool" ]; then
  echo "format.sh: clang-format is not installed (scripts/setup.sh --tests installs it)" >&2
  # A developer's own machine may go without the check (the test skips).
  [ "${MARVIK_ALLOW_MISSING_CHECKS:-}" = 1 ] && exit 77
  exit 2
fi
# The files under version control; out of a checkout, the sources the tree
# holds outside its build folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path './build*' -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||')
fi
if [ "${1:-}" = "--check" ]; then
  # clang-format names each line it would change; a file is named once.
  differing="$(printf '%s\0' "${files[@]}" |
    xargs -0 -n 40 -P "$(nproc)" "$tool" --style=file --dry-run 2>&1 |
    sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)"
  if [ -n "$differing" ]; then
    echo "format.sh: not laid out as .clang-format says:" >&2
    echo "$differing" >&2
    echo "format.sh: run scripts/format.sh to lay them out" >&2
    exit 1
  fi
  exit 0
fi
printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" "$tool" --style=file -i
