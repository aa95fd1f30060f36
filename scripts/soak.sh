#!/usr/bin/env bash
# The refresh soak (a benchmark, not part of the test command): ocutwin.exe refreshing the
# stand-in's window at 10 Hz for N minutes inside the harness, its working set (VmRSS of the
# wine process) sampled every 30 s; prints first, last, max and the growth.
# Usage: scripts/soak.sh [--minutes N] [--interval S]      default 10 minutes, 30 s
# OCUTWIN_BUILD_ROOT and OCUTWIN_JOBS as for build.sh.

# shellcheck source=scripts/lib/common.sh
source "$(dirname "$0")/lib/common.sh"
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --minutes | --interval) needs_value "$1" $#; args+=("$1" "$2"); shift 2 ;;
    *) help_or_refuse "$1" ;;
  esac
done

bash scripts/build.sh --target ocutwin --target standin --target wintool win32 >/dev/null
tree=$(cd "$out/win32" && pwd)
export OCUTWIN_EXE="$tree/app/ocutwin.exe"
export OCUTWIN_STANDIN_EXE="$tree/standin/standin.exe"
export OCUTWIN_WINTOOL_EXE="$tree/tests/wine/tools/wintool.exe"
export PYTHONDONTWRITEBYTECODE=1
mkdir -p "$out/soak-runs"
runs=$(cd "$out/soak-runs" && pwd)
scripts/wine-harness.sh --dir "$runs" -- \
  /usr/bin/python3 "$root/scripts/soak.py" --run-dir "$runs/last" "${args[@]}"
