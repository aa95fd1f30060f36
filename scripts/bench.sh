#!/usr/bin/env bash
# Builds the optimised native tree and runs the benchmarks; each prints its own table of ratios
# at the end. Extra arguments go to the mix benchmark (e.g. --benchmark_filter=1920x1080).
#   bench.sh [google-benchmark flags...]
# OCUTWIN_BENCH_CPU pins the run to one CPU (default: the last one) for steadier figures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
out=${OCUTWIN_BUILD_ROOT:-build}
bash scripts/build.sh bench >/dev/null

pin=()
if command -v taskset >/dev/null; then
  pin=(taskset -c "${OCUTWIN_BENCH_CPU:-$(($(nproc) - 1))}")
fi

echo "== machine: $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //'), $(nproc) CPUs"
echo "== mix (native)"
"${pin[@]}" "$out/bench/tests/bench/mix_bench" "$@"
