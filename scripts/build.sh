#!/usr/bin/env bash
# Configures (once) and builds into build/: the whole suite, or only the
# given targets (build.sh run-Bathyra builds what ./run.sh Bathyra starts).
#   build.sh [TARGET...]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${MARVIK_BUILD_DIR:-$here/build}"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
targets=()
for t in "$@"; do
  targets+=(--target "$t")
done
cmake --build "$build" ${targets[@]+"${targets[@]}"} -- -j"$(nproc)"
