#!/usr/bin/env bash
# Installs the Debian packages the suite builds, runs and tests with. Checks
# with dpkg first; only when something is missing does it update the package
# lists (once) and install, non-interactively.
#   setup.sh [--tests]
set -euo pipefail

packages=(
  g++ cmake ninja-build pkgconf make
  # The linker the build uses where it is there (CMakeLists.txt): quicker
  # than the system's.
  mold
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev
  libshp-dev
  fonts-dejavu-core
  locales-all
  gmt-common
)
# The field's own tools, with which the tests read back the files the suite
# writes: GMT's mgd77 programs, GDAL's grid and vector readers, Ghostscript;
# and clang with its sanitizer and libFuzzer run-times for the sanitized
# build and the fuzz targets; an X server in memory with a window manager
# and the X tools that wait for it and press its keys, on which the tests
# see the windows as a desktop shows them. Only the tests need them
# (./test.sh asks for them with --tests; ./run.sh does not); a test whose
# tool is missing fails unless MARVIK_ALLOW_MISSING_CHECKS=1 (those on the X
# server fail under ./test.sh, which installed them).
if [ "${1:-}" = "--tests" ]; then
  # python3-numpy: the model the inventory benchmark measures against.
  packages+=(python3-numpy)
  # mawk: the decode Trakora's read benchmark measures against.
  packages+=(mawk)
  packages+=(gmt gdal-bin ghostscript clang libclang-rt-dev xvfb openbox x11-utils xdotool)
  # clang-format: the test that every C++ file keeps the layout .clang-format sets.
  packages+=(clang-format)
fi

# One dpkg query for all of them: ./run.sh passes here at every start.
# (It fails for a package it has never heard of; the others are listed.)
installed=" $({ dpkg-query -W -f='${Package}:${Status}\n' "${packages[@]}" 2>/dev/null || true; } |
  sed -n 's/:install ok installed$//p' | tr '\n' ' ') "
missing=()
for p in "${packages[@]}"; do
  case "$installed" in
    *" $p "*) ;;
    *) missing+=("$p") ;;
  esac
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
