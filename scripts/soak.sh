#!/usr/bin/env bash
# The refresh soak (a benchmark, not part of the test command): ocutwin.exe refreshing the
# stand-in's window at 10 Hz for N minutes inside the harness, its working set (VmRSS of the
# wine process) sampled every 30 s; prints first, last, max and the growth.
# Usage: scripts/soak.sh [--minutes N] [--interval S]      default 10 minutes, 30 s
# OCUTWIN_BUILD_ROOT and OCUTWIN_JOBS as for build.sh.
set -euo pipefail
usage() { sed -n '2,/^set -/{/^#/s/^# \{0,1\}//p}' "$0"; }
for arg in "$@"; do
  case "$arg" in -h | --help) usage; exit 0 ;; esac
done
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
out=${OCUTWIN_BUILD_ROOT:-build}

bash scripts/build.sh --target ocutwin --target standin --target wintool win32 >/dev/null
tree=$(cd "$out/win32" && pwd)
export OCUTWIN_EXE="$tree/app/ocutwin.exe"
export OCUTWIN_STANDIN_EXE="$tree/standin/standin.exe"
export OCUTWIN_WINTOOL_EXE="$tree/tests/wine/tools/wintool.exe"
export PYTHONDONTWRITEBYTECODE=1
mkdir -p "$out/soak-runs"
runs=$(cd "$out/soak-runs" && pwd)
scripts/wine-harness.sh --dir "$runs" -- \
  /usr/bin/python3 "$root/scripts/soak.py" --run-dir "$runs/last" "$@"
