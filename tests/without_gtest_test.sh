#!/usr/bin/env bash
# Without GoogleTest the project still configures, says that the tests are
# off, and builds the three programs and nothing of the tests.
# Usage: without_gtest_test.sh SOURCE_DIR
set -euo pipefail
source=$1
work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT

output=$(cmake -S "$source" -B "$work" -DQUORL_TESTS=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON 2>&1) || {
  echo "$output" >&2
  echo "configuring without GoogleTest failed" >&2
  exit 1
}
if ! grep -q "Tests are off: GoogleTest was not found" <<<"$output"; then
  echo "$output" >&2
  echo "configuring without GoogleTest does not say that the tests are off" >&2
  exit 1
fi
targets=$(cmake --build "$work" --target help)
for target in quorl quorlset quorlview; do
  grep -qE "^\.\.\. $target( |$)" <<<"$targets" || { echo "no target $target" >&2; exit 1; }
done
if grep -qE "_tests( |$)" <<<"$targets"; then
  echo "test targets are built without GoogleTest" >&2
  exit 1
fi
echo "without GoogleTest: tests off, the three programs built"
