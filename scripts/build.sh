#!/usr/bin/env bash
# Configures and builds the trees under build/: native (tests with sanitizers), bench (native,
# optimised), fuzz (clang, libFuzzer), win32 (the product), win64.
#   build.sh [tree...]     default: native win32 win64
# OCUTWIN_BUILD_ROOT picks another folder than build/ (parallel work trees).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=${OCUTWIN_JOBS:-$(nproc)}
out=${OCUTWIN_BUILD_ROOT:-build}
trees=("$@")
[ ${#trees[@]} -gt 0 ] || trees=(native win32 win64)

configure() {
  local dir=$1; shift
  if [ ! -f "$out/$dir/build.ninja" ]; then
    cmake -S . -B "$out/$dir" -G Ninja "$@" >/dev/null
  fi
}

for t in "${trees[@]}"; do
  case "$t" in
    native) configure native -DCMAKE_BUILD_TYPE=Debug -DOCUTWIN_SANITIZE=ON -DOCUTWIN_BENCH=OFF ;;
    # OCUTWIN_BENCHMARK_DIR: a release build of Google Benchmark (bench.sh makes one).
    bench) configure bench -DCMAKE_BUILD_TYPE=Release -DOCUTWIN_BENCH=ON \
             ${OCUTWIN_BENCHMARK_DIR:+-Dbenchmark_DIR=$OCUTWIN_BENCHMARK_DIR} ;;
    fuzz) configure fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
            -DOCUTWIN_FUZZ=ON -DOCUTWIN_BENCH=OFF ;;
    win32) configure win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo ;;
    win64) configure win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo ;;
    *) echo "build.sh: unknown tree $t" >&2; exit 2 ;;
  esac
  echo "== building $t"
  cmake --build "$out/$t" -j "$jobs"
done
