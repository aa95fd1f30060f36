#!/usr/bin/env bash
# Installs what is missing, builds every target and runs every test: the native tests under
# AddressSanitizer and UBSan, the fuzzers for a bounded time, then the Windows-side tests under
# Wine in a private display and prefix (64-bit smoke run, then the 32-bit product's suite).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
out=${OCUTWIN_BUILD_ROOT:-build}
export OCUTWIN_BUILD_ROOT=$out

bash scripts/install-deps.sh || exit 1
bash scripts/build.sh native fuzz win32 win64 || exit 1

failed=0
run() { "$@" || failed=1; }

echo "== native tests"
run ctest --test-dir "$out/native" --output-on-failure -j "$(nproc)"

if [ -x scripts/run-fuzzers.sh ]; then
  echo "== fuzzers"
  run bash scripts/run-fuzzers.sh
fi

echo "== Windows 64-bit tests under Wine"
run bash scripts/wine-harness.sh --arch win64 --dir "$out/win64" -- \
  ctest --test-dir "$out/win64" --output-on-failure -E e2e

echo "== Windows 32-bit tests under Wine"
run bash scripts/wine-harness.sh --dir "$out/win32" -- \
  ctest --test-dir "$out/win32" --output-on-failure -j 4

exit "$failed"
