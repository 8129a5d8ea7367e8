#!/usr/bin/env bash
# Set-up, build and every test of the suite; then every test again built
# with AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target
# for a few seconds (MARVIK_FUZZ_SECONDS, default 10), the edit-and-save
# targets for 1,000 inputs each (MARVIK_FUZZ_SAVE_INPUTS).
#   test.sh [CTEST ARGS...]
# With ctest arguments (a chosen subset) only the ordinary build is tested.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/setup.sh" --tests
# The sanitized build (a whole second build, with clang) goes on beside the
# ordinary build and its tests, at the lowest priority: it takes what
# processors they leave idle (the end of the build, where a few large
# sources and links run alone, and the tests' waits on windows, X servers
# and child processes) and yields them as soon as they are wanted again.
sanitized_build=""
if [ $# -eq 0 ]; then
  fuzz_build="${MARVIK_FUZZ_BUILD_DIR:-$here/build-fuzz}"
  mkdir -p "$fuzz_build"
  sanitized_log="$fuzz_build/sanitized-build.log"
  # A process group of its own (set -m), ended with this script however it
  # ends; not a session of its own, where the scheduler would share the
  # processors equally between the two sessions whatever their priority.
  set -m
  nice -n 19 "$here/scripts/sanitize.sh" --build-only >"$sanitized_log" 2>&1 &
  sanitized_build=$!
  set +m
  trap 'kill -- -$sanitized_build 2>/dev/null || true' EXIT
  trap 'exit 130' INT TERM
fi
"$here/scripts/build.sh"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
# setup.sh installed Xvfb and openbox: the tests on a real X screen fail
# rather than skip without them.
export MARVIK_NEED_XVFB=1
# The tests that read outputs back with GMT, GDAL/OGR and Ghostscript, and
# the full-disk tests, fail where their tool or disk is missing (setup.sh
# --tests installed the tools). A full-disk test mounts a small tmpfs in a
# mount namespace of its own: the superuser can, and so can any user where
# the kernel gives unprivileged user namespaces (Debian's default). Where
# neither holds, say so before the run rather than after it.
# MARVIK_ALLOW_MISSING_CHECKS=1 (a developer's own machine) lets them skip.
small_disk_mountable() {
  local d status
  d="$(mktemp -d)"
  if [ "$(id -u)" -eq 0 ]; then
    unshare -m sh -c "mount -t tmpfs -o size=65536 tmpfs '$d'" 2>/dev/null ||
      { mount -t tmpfs -o size=65536 tmpfs "$d" 2>/dev/null && umount "$d"; }
  else
    unshare -r -m sh -c "mount -t tmpfs -o size=65536 tmpfs '$d'" 2>/dev/null
  fi
  status=$?
  rmdir "$d"
  return $status
}
if [ "${MARVIK_ALLOW_MISSING_CHECKS:-}" != 1 ] && ! small_disk_mountable; then
  echo "test.sh: the full-disk tests cannot mount their small tmpfs here: run as root (with" >&2
  echo "  the right to mount, e.g. a container with CAP_SYS_ADMIN) or allow unprivileged user" >&2
  echo "  namespaces (sysctl kernel.unprivileged_userns_clone=1); on a developer's machine" >&2
  echo "  MARVIK_ALLOW_MISSING_CHECKS=1 ./test.sh skips those tests" >&2
  exit 1
fi
(cd "${MARVIK_BUILD_DIR:-$here/build}" && ctest --output-on-failure -j"$(nproc)" "$@")
if [ $# -gt 0 ]; then
  exit 0
fi
echo "test.sh: waiting for the sanitized build begun beside the plain one (its output: $sanitized_log)"
if ! wait "$sanitized_build"; then
  tail -n 40 "$sanitized_log" >&2
  echo "test.sh: the sanitized build failed (all of its output: $sanitized_log)" >&2
  exit 1
fi
trap - EXIT
# A fresh sanitized build has no times of its own for ctest -j to start the
# longest tests first by; the plain run's are the best guess (a test several
# times slower under the sanitizers would otherwise start whenever its turn
# came and end the run long after the rest).
costs=Testing/Temporary/CTestCostData.txt
if [ ! -f "$fuzz_build/$costs" ] && [ -f "${MARVIK_BUILD_DIR:-$here/build}/$costs" ]; then
  mkdir -p "$fuzz_build/Testing/Temporary"
  cp "${MARVIK_BUILD_DIR:-$here/build}/$costs" "$fuzz_build/$costs"
fi
echo "test.sh: the tests again, with AddressSanitizer and UndefinedBehaviorSanitizer"
"$here/scripts/sanitize.sh"
echo "test.sh: the fuzz targets, ${MARVIK_FUZZ_SECONDS:-10} s each, the edit-and-save ones ${MARVIK_FUZZ_SAVE_INPUTS:-1000} inputs each"
"$here/fuzz/run.sh" "${MARVIK_FUZZ_SECONDS:-10}"
