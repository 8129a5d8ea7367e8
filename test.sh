#!/usr/bin/env bash
# Set-up, build and every test of the suite; then every test again built
# with AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target
# for a few seconds (MARVIK_FUZZ_SECONDS, default 10).
#   test.sh [CTEST ARGS...]
# With ctest arguments (a chosen subset) only the ordinary build is tested.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/setup.sh" --tests
"$here/scripts/build.sh"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
# setup.sh installed Xvfb and openbox: the tests on a real X screen fail
# rather than skip without them.
export MARVIK_NEED_XVFB=1
(cd "${MARVIK_BUILD_DIR:-$here/build}" && ctest --output-on-failure -j"$(nproc)" "$@")
if [ $# -gt 0 ]; then
  exit 0
fi
echo "test.sh: the tests again, with AddressSanitizer and UndefinedBehaviorSanitizer"
"$here/scripts/sanitize.sh"
echo "test.sh: the fuzz targets, ${MARVIK_FUZZ_SECONDS:-10} s each"
"$here/fuzz/run.sh" "${MARVIK_FUZZ_SECONDS:-10}"
