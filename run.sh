#!/usr/bin/env bash
# Set-up, build and start one program: ./run.sh PROGRAM [ARGS]
# Without arguments Bathyra, Trakora, Rastova and Corvella open the sample
# data that ships with the suite (samples/, made by samples/make_samples.py).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
if [ $# -lt 1 ]; then
  echo "usage: ./run.sh PROGRAM [ARGS]" >&2
  echo "programs: Bathyra Trakora Quarion Convira Magrelo Gravelo Corvella Formelle Rastova Litora" >&2
  exit 2
fi
program="$1"
shift
case "$program" in
  Bathyra | Trakora | Quarion | Convira | Magrelo | Gravelo | Corvella | Formelle | Rastova | Litora) ;;
  *)
    echo "run.sh: no program named $program" >&2
    exit 2
    ;;
esac
"$here/scripts/setup.sh"
# That program only, with what it opens and starts and the files beside it
# (tools/install/CMakeLists.txt): no test binary.
"$here/scripts/build.sh" "run-$program"
exe="${MARVIK_BUILD_DIR:-$here/build}/bin/$program"
if [ $# -eq 0 ]; then
  s="$here/samples"
  case "$program" in
    Bathyra) set -- "$s/sample.a93" ;;
    Trakora) set -- "$s/sample.m77t" ;;
    Rastova) set -- "$s/sample_grid.asc" ;;
    Corvella) set -- "$s/corvella/nav_depth.m77t" "$s/corvella/mag_grav.m77t" "$s/corvella/merged.m77t" ;;
  esac
fi
exec "$exe" "$@"
