#!/usr/bin/env bash
# Builds what the Wine benchmarks need in the 32-bit product tree and runs them inside the
# harness (a private Xvfb of 3000x1200, so that the 1920x1080 frame and the preview beside it
# both show, and a private prefix): the whole compose on the Win32 path, then the drag step
# against the stand-in in its own process. Each prints its own table.
# Usage: scripts/bench-wine.sh [--ticks N] [--steps N]
# OCUTWIN_BUILD_ROOT and OCUTWIN_JOBS as for build.sh.
set -euo pipefail
usage() { sed -n '2,/^set -/{/^#/s/^# \{0,1\}//p}' "$0"; }
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
out=${OCUTWIN_BUILD_ROOT:-build}

compose_args=()
drag_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --ticks) compose_args+=(--ticks "$2"); shift 2 ;;
    --steps) drag_args+=(--steps "$2"); shift 2 ;;
    -h | --help) usage; exit 0 ;;
    *) echo "bench-wine.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done

# Only the benchmarks' targets are built, so that unfinished work elsewhere in the tree does not
# stop them.
tree="$out/win32"
bash scripts/build.sh --target compose_bench --target drag_bench --target standin win32 >/dev/null

bin="$tree/tests/bench_wine"
echo "== machine (lscpu): $(lscpu | sed -n 's/^Model name: *//p'), $(lscpu | sed -n 's/^CPU(s): *//p') CPUs, L3 $(lscpu | sed -n 's/^L3 cache: *//p'); $(wine --version)"
# Both in one harness run; a failure of the first does not keep the second from running.
# shellcheck disable=SC2016 # the inner script's variables are its own
scripts/wine-harness.sh --dir "$out/bench-wine-runs" --screen 3000x1200 -- \
  bash -c '
    compose=$1 drag=$2 ncompose=$3; shift 3
    status=0
    wine "$compose" "${@:1:ncompose}" || status=1
    wine "$drag" "${@:ncompose+1}" || status=1
    exit $status' \
  bench "$bin/compose_bench.exe" "$bin/drag_bench.exe" "${#compose_args[@]}" \
  "${compose_args[@]}" "${drag_args[@]}"
