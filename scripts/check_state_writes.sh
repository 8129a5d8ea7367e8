#!/usr/bin/env bash
# Checks that a program's window writes no field of its engine's state: the
# engine owns its rules, and the window reads its results and calls its
# operations. Looks for assignments to the state object's fields (and to a
# reference taken to a part of it) in every program's window files. Prints each line that breaks the rule; exit
# status 1 when there is one.
#   check_state_writes.sh [SOURCE_DIR]
set -uo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root" || exit 2
broken=0

# refuse NAMES FILES...: field writes through the state objects NAMES (an
# alternation: the names the program's windows give its engine state), or
# through a reference bound to one of their parts.
refuse() {
  local names="$1" hits
  shift
  local field='[A-Za-z_]\w*(\(\))?((\.|->)[A-Za-z_]\w*(\(\))?)*(\[[^]]*\])?'
  hits=$(grep -nP "\\b($names)(\\.|->)$field\\s*(=(?!=)|\\+=|-=|\\|=|&=|\\+\\+|--)|&\\s*(?!($names)\\b)\\w+\\s*=\\s*($names)(\\.|->)\\w+" "$@" 2>/dev/null |
    grep -v 'const [A-Za-z:]*&')
  if [ -n "$hits" ]; then
    printf '%s\n' "$hits" | sed 's|$|   <- a window writes no field of the engine'"'"'s state|'
    broken=1
  fi
}

# Each program's window and dialog files, with the names its engine state
# goes by there.
refuse 'st_?|session_' programs/bathyra/window/*.cpp programs/bathyra/window/*.h
refuse 'st_?|session_' programs/trakora/*.cpp programs/trakora/*.h
refuse 's_|st_?' programs/litora/*.cpp programs/litora/*.h
refuse 'st_?' programs/quarion/*.cpp programs/quarion/*.h
refuse 'run_' programs/convira/*.cpp programs/convira/*.h
refuse 's_' programs/formelle/*.cpp programs/formelle/*.h
refuse 's_|o_' programs/rastova/*.cpp programs/rastova/*.h
refuse 's_|settings_|converter_' programs/columntools/*.cpp programs/columntools/*.h

[ $broken -eq 0 ] || { echo "check_state_writes: a window writes the engine's state (see above)"; exit 1; }
echo "check_state_writes: the windows call the engine's operations"
