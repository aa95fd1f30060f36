#!/usr/bin/env bash
# The refresh tick against the floor and against ffmpeg (a benchmark, not part of the test
# command): CPU a frame of ocutwin.exe refreshing the stand-in's window at 10 Hz under Wine (its
# process, its wineserver and the X server), against the floor, a native client that reads the
# same rectangle with XGetImage and copies it once (tests/bench/x11_floor.c, built here against
# Debian's libx11-dev), and against `ffplay -f x11grab -vf stereo3d=sbsl:arcc`, all three on the
# same Xvfb in one harness run a size, in rounds whose order turns; prints each side's
# user/system breakdown, both ratios a round with the load average, their medians and spread.
# Installs ffmpeg when it is missing.
# Usage: scripts/bench-tick.sh [--rounds N] [--seconds S] [--size WxH]... [--cpus LIST]
#   default 3 rounds of 10 s a side at 1280x720 and at 1920x1080; --size replaces the sizes;
#   --cpus pins everything the run starts (Xvfb, Wine, the floor, ffplay) with taskset -c LIST.
# OCUTWIN_BUILD_ROOT and OCUTWIN_JOBS as for build.sh.

# shellcheck source=scripts/lib/common.sh
source "$(dirname "$0")/lib/common.sh"
sizes=()
passed=()
pin=()
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds | --seconds) needs_value "$1" $#; passed+=("$1" "$2"); shift 2 ;;
    --size)
      [[ ${2:-} =~ ^[0-9]+x[0-9]+$ ]] || { echo "$script_name: --size takes WxH" >&2; usage >&2; exit 2; }
      sizes+=("$2"); shift 2 ;;
    --cpus) needs_value "$1" $#; pin=(taskset -c "$2"); shift 2 ;;
    *) help_or_refuse "$1" ;;
  esac
done
[ ${#sizes[@]} -gt 0 ] || sizes=(1280x720 1920x1080)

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
floor="$runs/x11_floor"
cc -O2 -Wall -Wextra -o "$floor" tests/bench/x11_floor.c -lX11
echo "== machine (lscpu): $(lscpu | sed -n 's/^Model name: *//p'), $(lscpu | sed -n 's/^CPU(s): *//p') CPUs, L3 $(lscpu | sed -n 's/^L3 cache: *//p'); $(wine --version); $(ffplay -version | head -n1 | cut -d' ' -f1-3)"
echo "== load: $(uptime | sed 's/.*load average/load average/')"
# One harness run a size; its screen holds the rectangle at the top left, Ocutwin's window to
# its right and ffplay's below it.
for size in "${sizes[@]}"; do
  w=${size%x*} h=${size#*x}
  "${pin[@]}" scripts/wine-harness.sh --dir "$runs" --screen "$((w + w / 2 + 120))x$((2 * h + 120))" -- \
    /usr/bin/python3 "$root/scripts/bench_tick.py" --run-dir "$runs/last-$size" --size "$size" \
    --floor-exe "$floor" "${passed[@]}"
done
