#!/usr/bin/env bash
# Builds the optimised native tree and runs the benchmarks; each prints its own table of ratios
# at the end. Extra arguments go to the mix benchmark (e.g. --benchmark_filter=1920x1080).
# Usage: scripts/bench.sh [google-benchmark flags...]
# OCUTWIN_BENCH_CPU pins the run to one CPU (default: the last one) for steadier figures.

# shellcheck source=scripts/lib/common.sh
source "$(dirname "$0")/lib/common.sh"
for arg in "$@"; do
  case "$arg" in
    --benchmark_*) ;;
    *) help_or_refuse "$arg" ;;
  esac
done
# Google Benchmark as a release build (Debian's is built without NDEBUG), made once.
gbench="$out/gbench-release"
if [ ! -f "$gbench/lib/cmake/benchmark/benchmarkConfig.cmake" ]; then
  bash scripts/gbench-release.sh "$gbench"
fi
export OCUTWIN_BENCHMARK_DIR
OCUTWIN_BENCHMARK_DIR="$(cd "$gbench" && pwd)/lib/cmake/benchmark"
# A tree configured against another Google Benchmark is configured again.
if [ -f "$out/bench/CMakeCache.txt" ] &&
   ! grep -qx "benchmark_DIR:[A-Z]*=$OCUTWIN_BENCHMARK_DIR" "$out/bench/CMakeCache.txt"; then
  rm -rf "$out/bench"
fi
bash scripts/build.sh bench >/dev/null

pin=()
if command -v taskset >/dev/null; then
  pin=(taskset -c "${OCUTWIN_BENCH_CPU:-$(($(nproc) - 1))}")
fi

echo "== machine (lscpu): $(lscpu | sed -n 's/^Model name: *//p'), $(lscpu | sed -n 's/^CPU(s): *//p') CPUs, L2 $(lscpu | sed -n 's/^L2 cache: *//p'), L3 $(lscpu | sed -n 's/^L3 cache: *//p')"
echo "== mix (native)"
"${pin[@]}" "$out/bench/tests/bench/mix_bench" "$@"
