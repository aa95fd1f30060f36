#!/usr/bin/env bash
# Configures and builds trees under build/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

# Every tree this script knows, with what it is.
tree_names=(native bench fuzz win32 win64 win32-clang win64-clang)
usage() {
  cat <<'USAGE'
Usage: scripts/build.sh [--target T]... [tree...]
Configures (when needed) and builds each tree under build/ (default: native win32 win64).
--target builds only that target of each tree (repeatable), e.g. for a benchmark.

Trees:
  native       the portable core and its tests, native, with AddressSanitizer and UBSan
  bench        the native benchmarks, optimised
  fuzz         the libFuzzer targets (clang)
  win32        the product: 32-bit ocutwin.exe, release build, stripped, debug file beside it
  win64        the same source for 64-bit Windows
  win32-clang  the 32-bit product and its tests built with clang on the mingw-w64 sysroot,
               compiler warnings as errors
  win64-clang  the same for 64-bit

Environment:
  OCUTWIN_BUILD_ROOT  another folder than build/ (parallel work trees)
  OCUTWIN_JOBS        parallel jobs (default: the number of CPUs)
USAGE
}

trees=()
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    -h | --help) usage; exit 0 ;;
    --target)
      [ $# -ge 2 ] || { echo "build.sh: --target needs a target (see --help)" >&2; exit 2; }
      targets+=(--target "$2")
      shift 2
      continue
      ;;
    -*) echo "build.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
    *) trees+=("$1") ;;
  esac
  shift
done
[ ${#trees[@]} -gt 0 ] || trees=(native win32 win64)

jobs=${OCUTWIN_JOBS:-$(nproc)}
out=${OCUTWIN_BUILD_ROOT:-build}

args_of() {
  case "$1" in
    native) echo -DCMAKE_BUILD_TYPE=Debug -DOCUTWIN_SANITIZE=ON -DOCUTWIN_BENCH=OFF ;;
    # OCUTWIN_BENCHMARK_DIR: a release build of Google Benchmark (bench.sh makes one).
    bench) echo -DCMAKE_BUILD_TYPE=Release -DOCUTWIN_BENCH=ON \
             ${OCUTWIN_BENCHMARK_DIR:+-Dbenchmark_DIR=$OCUTWIN_BENCHMARK_DIR} ;;
    fuzz) echo -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
            -DOCUTWIN_FUZZ=ON -DOCUTWIN_BENCH=OFF ;;
    win32) echo -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release ;;
    win64) echo -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DCMAKE_BUILD_TYPE=Release ;;
    win32-clang) echo -DCMAKE_TOOLCHAIN_FILE=cmake/clang-mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release \
                   -DOCUTWIN_BENCH=OFF -DOCUTWIN_WERROR=ON ;;
    win64-clang) echo -DCMAKE_TOOLCHAIN_FILE=cmake/clang-mingw-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
                   -DOCUTWIN_BENCH=OFF -DOCUTWIN_WERROR=ON ;;
    *) return 1 ;;
  esac
}

for t in "${trees[@]}"; do
  if ! args=$(args_of "$t"); then
    echo "build.sh: unknown tree '$t'; the trees are: ${tree_names[*]} (see --help)" >&2
    exit 2
  fi
done

for t in "${trees[@]}"; do
  read -r -a args <<<"$(args_of "$t")"
  # Configured again when this script's settings for the tree changed since the last time.
  stamp="$out/$t/.build-sh-args"
  if [ ! -f "$out/$t/build.ninja" ] || [ "$(cat "$stamp" 2>/dev/null)" != "${args[*]}" ]; then
    cmake -S . -B "$out/$t" -G Ninja "${args[@]}" >/dev/null
    echo "${args[*]}" >"$stamp"
  fi
  echo "== building $t"
  cmake --build "$out/$t" -j "$jobs" "${targets[@]}"
done
