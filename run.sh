#!/usr/bin/env bash
# Set-up, build and start one program: ./run.sh PROGRAM [ARGS]
# Bathyra without arguments opens the sample survey that ships with the suite.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ $# -lt 1 ]; then
  echo "usage: ./run.sh PROGRAM [ARGS]" >&2
  echo "programs: Bathyra Trakora Quarion Convira Magrelo Gravelo Corvella Formelle Rastova Litora" >&2
  exit 2
fi
program="$1"
shift
"$here/scripts/setup.sh"
"$here/scripts/build.sh"
exe="${MARVIK_BUILD_DIR:-$here/build}/bin/$program"
if [ ! -x "$exe" ]; then
  echo "run.sh: no program named $program" >&2
  exit 2
fi
if [ "$program" = "Bathyra" ] && [ $# -eq 0 ] && [ -f "$here/samples/sample.a93" ]; then
  set -- "$here/samples/sample.a93"
fi
exec "$exe" "$@"
