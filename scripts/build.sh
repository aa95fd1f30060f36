#!/usr/bin/env bash
# Configures (when needed) and builds trees. A tree is a preset of CMakePresets.json, the one
# table of them: `cmake --preset T` configures build/T, `cmake --build --preset T` builds it.
# Usage: scripts/build.sh [--target T]... [tree...]     (default trees: native win32 win64)
#   --target T   builds only that target of each tree (repeatable), e.g. for a benchmark
# Environment:
#   OCUTWIN_BUILD_ROOT     another folder than build/ for the trees (parallel work trees)
#   OCUTWIN_JOBS           parallel jobs (default: the number of CPUs)
#   OCUTWIN_BENCHMARK_DIR  a release build of Google Benchmark for the bench tree (bench.sh)

# shellcheck source=scripts/lib/common.sh
source "$(dirname "$0")/lib/common.sh"

# The trees this system has: the presets whose condition holds here.
presets() { cmake --list-presets 2>/dev/null | sed -n 's/^  "\([^"]*\)".*/\1/p'; }

help() {
  usage
  echo "Trees (cmake --list-presets):"
  if command -v cmake >/dev/null; then
    cmake --list-presets | sed -n 's/^  "\([^"]*\)" *- \(.*\)/  \1\t\2/p' | expand -t 15
  else
    echo "  (cmake is not installed: scripts/install-deps.sh installs it)"
  fi
}

trees=()
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    -h | --help) help; exit 0 ;;
    --target)
      [ $# -ge 2 ] || { echo "build.sh: --target needs a target (see --help)" >&2; exit 2; }
      targets+=(--target "$2")
      shift 2
      continue
      ;;
    -*) refuse "$1" ;;
    *) trees+=("$1") ;;
  esac
  shift
done
[ ${#trees[@]} -gt 0 ] || trees=(native win32 win64)

command -v cmake >/dev/null ||
  { echo "build.sh: cmake is not installed; scripts/install-deps.sh installs it" >&2; exit 1; }
known=$(presets)
for t in "${trees[@]}"; do
  grep -qx -- "$t" <<<"$known" ||
    { echo "build.sh: unknown tree '$t'; the trees are: $(tr '\n' ' ' <<<"$known")(see --help)" >&2; exit 2; }
done

jobs=${OCUTWIN_JOBS:-$(nproc)}
# The presets put a tree at build/<preset>; this moves it to $out/<preset>, as a path from build/.
case "$out" in /*) out_abs=$out ;; *) out_abs=$root/$out ;; esac
OCUTWIN_PRESET_ROOT="$(realpath -m -s --relative-to="$root/build" "$out_abs")/"
export OCUTWIN_PRESET_ROOT

for t in "${trees[@]}"; do
  extra=()
  if [ "$t" = bench ] && [ -n "${OCUTWIN_BENCHMARK_DIR:-}" ]; then
    extra+=("-Dbenchmark_DIR=$OCUTWIN_BENCHMARK_DIR")
  fi
  # Configured again when the presets or the extra settings changed since the last time.
  stamp="$out/$t/.build-sh-preset"
  want="$(cksum <CMakePresets.json) ${extra[*]}"
  if [ ! -f "$out/$t/build.ninja" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$want" ]; then
    echo "== configuring $t"
    cmake --preset "$t" "${extra[@]}" >/dev/null
    echo "$want" >"$stamp"
  fi
  echo "== building $t"
  cmake --build --preset "$t" -j "$jobs" "${targets[@]}"
done
