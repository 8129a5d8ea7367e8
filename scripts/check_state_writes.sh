#!/usr/bin/env bash
# Checks that a program's window writes no field of its engine's state: the
# engine owns its rules, and the window reads its results and calls its
# operations. Looks for assignments to the state object's fields (and to a
# reference taken to a part of it) in the window files of the programs whose
# state has its operations. Prints each line that breaks the rule; exit
# status 1 when there is one.
#   check_state_writes.sh [SOURCE_DIR]
set -uo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root" || exit 2
broken=0

# refuse FILES...: field writes through the state object (`st_`, `st`,
# `session_`), or
# through a reference bound to one of its parts.
refuse() {
  local hits
  hits=$(grep -nP '\b(st_?|session_)\.[A-Za-z_][\w.]*(\[[^]]*\])?\s*(=(?!=)|\+=|-=|\|=|&=|\+\+|--)|&\s*(?!st_?\b)\w+\s*=\s*(st_?|session_)\.\w+' "$@" 2>/dev/null |
    grep -v 'const [A-Za-z:]*&')
  if [ -n "$hits" ]; then
    printf '%s\n' "$hits" | sed 's|$|   <- a window writes no field of the engine'"'"'s state|'
    broken=1
  fi
}

refuse programs/bathyra/window/*.cpp programs/bathyra/window/*.h
refuse programs/trakora/*.cpp programs/trakora/*.h

[ $broken -eq 0 ] || { echo "check_state_writes: a window writes the engine's state (see above)"; exit 1; }
echo "check_state_writes: the windows call the engine's operations"
