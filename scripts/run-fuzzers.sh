#!/usr/bin/env bash
# Runs every built libFuzzer target for a bounded time over a scratch copy of its corpus (the
# repo's seeds stay as they are) and prints one line per fuzzer. Exits non-zero when any finds a
# crash; the input that crashed is kept under <build>/fuzz/artifacts/.
# Usage: scripts/run-fuzzers.sh
# OCUTWIN_FUZZ_SECONDS sets the time per fuzzer (default 20).
set -uo pipefail
usage() { sed -n '2,/^set -/{/^#/s/^# \{0,1\}//p}' "$0"; }
for arg in "$@"; do
  case "$arg" in
    -h | --help) usage; exit 0 ;;
    *) echo "run-fuzzers.sh: unknown argument $arg (see --help)" >&2; exit 2 ;;
  esac
done
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 1
out=${OCUTWIN_BUILD_ROOT:-build}
seconds=${OCUTWIN_FUZZ_SECONDS:-20}
bin_dir="$out/fuzz/tests/fuzz"
corpus_root=tests/fuzz/corpus
artifacts="$out/fuzz/artifacts"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

names=()
pids=()
for src in tests/fuzz/fuzz_*.cpp; do
  name=$(basename "$src" .cpp)
  names+=("$name")
  exe="$bin_dir/$name"
  if [ ! -x "$exe" ]; then
    echo "skipped" >"$scratch/$name.status"
    continue
  fi
  mkdir -p "$scratch/$name/corpus" "$scratch/$name/artifacts"
  [ -d "$corpus_root/$name" ] && cp -r "$corpus_root/$name/." "$scratch/$name/corpus/"
  # In parallel: each fuzzer is single-threaded.
  (
    "$exe" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$scratch/$name/artifacts/" "$scratch/$name/corpus" \
      >"$scratch/$name.log" 2>&1
    echo $? >"$scratch/$name.status"
  ) &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done

failed=0
for name in "${names[@]}"; do
  status=$(cat "$scratch/$name.status")
  if [ "$status" = skipped ]; then
    echo "fuzz: $name skipped (not built)"
    continue
  fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$scratch/$name.log" | grep -o '[0-9]*$')
  cov=$(grep -o 'cov: [0-9]*' "$scratch/$name.log" | tail -1 | grep -o '[0-9]*')
  if [ "$status" = 0 ]; then
    echo "fuzz: $name ok: ${runs:-?} inputs in ${seconds} s, coverage ${cov:-?}"
  else
    failed=1
    mkdir -p "$artifacts"
    cp "$scratch/$name/artifacts/"* "$artifacts/" 2>/dev/null || true
    cp "$scratch/$name.log" "$artifacts/$name.log"
    echo "fuzz: $name FAILED (exit $status): $(grep -m1 -E 'ERROR|property failed|Assertion' "$scratch/$name.log")"
    echo "      log and crashing input in $artifacts/"
  fi
done
exit "$failed"
