#!/usr/bin/env bash
# Runs chosen tests of a test program as an unprivileged user. Tests of files
# and folders the user may not read or write skip under root, whose
# permission bits stop nothing, and CI runs as root; here, under root, they
# run once more as "nobody", from a copy of the program in a fresh folder so
# that no folder of the checkout needs to be open to that user.
#   run_unprivileged.sh PROGRAM GTEST_FILTER
# Exit 77 (skipped) when not root (the tests ran in the ordinary run) or when
# no way to change user is installed.
set -uo pipefail
program="$1"
filter="$2"

if [ "$(id -u)" -ne 0 ]; then
  echo "not root: these tests already ran in the ordinary run"
  exit 77
fi
if ! command -v setpriv >/dev/null; then
  echo "setpriv (util-linux) is not installed"
  exit 77
fi

uid=65534
gid=65534
work="$(mktemp -d /tmp/marvik-unprivileged-XXXXXX)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/tmp"
cp "$program" "$work/tests"
chown -R "$uid:$gid" "$work"
chmod 755 "$work"

out="$(setpriv --reuid="$uid" --regid="$gid" --clear-groups \
        env -i PATH=/usr/bin:/bin HOME="$work/home" TMPDIR="$work/tmp" LANG=C.UTF-8 \
        QT_QPA_PLATFORM=offscreen "$work/tests" --gtest_filter="$filter" 2>&1)"
status=$?
printf '%s\n' "$out"
if [ $status -ne 0 ]; then
  exit $status
fi
# A skip here means the tests still ran with a superuser's rights.
if grep -q '\[  SKIPPED \]' <<<"$out"; then
  echo "run_unprivileged: tests skipped although run as uid $uid"
  exit 1
fi
want=$(tr ':' '\n' <<<"$filter" | grep -c .)
if ! grep -q "\[  PASSED  \] $want test" <<<"$out"; then
  echo "run_unprivileged: expected $want tests to pass"
  exit 1
fi
