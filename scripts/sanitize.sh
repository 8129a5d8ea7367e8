#!/usr/bin/env bash
# Builds the suite with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# (undefined behaviour is fatal), instrumented for libFuzzer, into
# build-fuzz/, and runs every test there. The fuzz targets (fuzz/) are built
# in the same folder.
#   sanitize.sh [--fuzz-only | --build-only] [CTEST ARGS...]
# --fuzz-only builds just the fuzz targets and runs no test; --build-only
# builds everything and runs no test.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${MARVIK_FUZZ_BUILD_DIR:-$here/build-fuzz}"
if [ ! -f "$build/build.ninja" ]; then
  # -O1 and line tables only: quicker to build, and still every report names
  # its file and line.
  CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only -DNDEBUG" -DMARVIK_FUZZ=ON >/dev/null
fi
if [ "${1:-}" = "--fuzz-only" ]; then
  cmake --build "$build" --target marvik-fuzz marvik-fuzz-windows -- -j"$(nproc)"
  exit 0
fi
cmake --build "$build" -- -j"$(nproc)"
if [ "${1:-}" = "--build-only" ]; then
  exit 0
fi
# Leaks are not looked for: Qt and fontconfig keep their caches to the end.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
cd "$build"
ctest --output-on-failure -j"$(nproc)" "$@"
