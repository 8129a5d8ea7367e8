#!/usr/bin/env bash
# Configures (once) and builds the whole suite into build/.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${MARVIK_BUILD_DIR:-$here/build}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -- -j"$(nproc)"
