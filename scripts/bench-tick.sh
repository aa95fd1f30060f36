#!/usr/bin/env bash
# The refresh tick against ffmpeg (a benchmark, not part of the test command): CPU a frame of
# ocutwin.exe refreshing a 1280x720 window at 10 Hz under Wine (its process, its wineserver and
# the X server) against `ffplay -f x11grab -vf stereo3d=sbsl:arcc` on the same rectangle of the
# same Xvfb, both measured in one harness run, in alternating rounds; prints each side's
# user/system breakdown and the ratio's median and spread. Installs ffmpeg when it is missing.
# Usage: scripts/bench-tick.sh [--rounds N] [--seconds S]   default 5 rounds of 10 s a side
# OCUTWIN_BUILD_ROOT and OCUTWIN_JOBS as for build.sh.

# shellcheck source=scripts/lib/common.sh
source "$(dirname "$0")/lib/common.sh"
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds | --seconds) needs_value "$1" $#; args+=("$1" "$2"); shift 2 ;;
    *) help_or_refuse "$1" ;;
  esac
done

if ! command -v ffplay >/dev/null; then
  as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
  echo "Installing: ffmpeg"
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -qq
  as_root apt-get install -y -qq --no-install-recommends ffmpeg >/dev/null
fi

# The exe that ships, configured as the test command has it.
bash scripts/build.sh --target ocutwin --target standin --target wintool win32 >/dev/null
tree=$(cd "$out/win32" && pwd)
export OCUTWIN_EXE="$tree/app/ocutwin.exe"
export OCUTWIN_STANDIN_EXE="$tree/standin/standin.exe"
export OCUTWIN_WINTOOL_EXE="$tree/tests/wine/tools/wintool.exe"
export PYTHONDONTWRITEBYTECODE=1
mkdir -p "$out/bench-tick-runs"
runs=$(cd "$out/bench-tick-runs" && pwd)
echo "== machine (lscpu): $(lscpu | sed -n 's/^Model name: *//p'), $(lscpu | sed -n 's/^CPU(s): *//p') CPUs, L3 $(lscpu | sed -n 's/^L3 cache: *//p'); $(wine --version); $(ffplay -version | head -n1 | cut -d' ' -f1-3)"
echo "== load: $(uptime | sed 's/.*load average/load average/')"
# Screen: the captured rectangle at the top left, Ocutwin's and ffplay's windows to its right.
scripts/wine-harness.sh --dir "$runs" --screen 2000x1560 -- \
  /usr/bin/python3 "$root/scripts/bench_tick.py" --run-dir "$runs/last" "${args[@]}"
