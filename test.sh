#!/usr/bin/env bash
# Set-up, build and every test of the suite.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/setup.sh" --tests
"$here/scripts/build.sh"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
cd "${MARVIK_BUILD_DIR:-$here/build}"
ctest --output-on-failure -j"$(nproc)" "$@"
