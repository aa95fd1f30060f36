#!/usr/bin/env bash
# Installs what is missing, builds every target and runs every test group side by side: the
# native tests under AddressSanitizer and UBSan, the fuzzers for a bounded time, the Windows-side
# GoogleTest groups of the 64-bit and the 32-bit tree under Wine (each test program in a display
# and prefix of its own), and the end-to-end suite over pytest-xdist workers (each with a display
# and prefix of its own). The Wine prefixes are made once, while the build runs, and every harness
# run copies them.
#
# Each line of a group is printed as it comes, after the group's name; the whole output of a
# group is also kept in <build>/test-logs/<group>.log. The end lists every group with its result
# and time, and the slowest tests. A failed Wine test keeps its run folder (logs, not the
# prefix); a failed end-to-end test says where its screenshot and files are.
# Usage: scripts/test.sh            (no arguments)
#   OCUTWIN_E2E_WORKERS   end-to-end workers (default: one per CPU, at least 2)
set -uo pipefail
usage() { sed -n '2,/^set -/{/^#/s/^# \{0,1\}//p}' "$0"; }
for arg in "$@"; do
  case "$arg" in
    -h | --help) usage; exit 0 ;;
    *) echo "test.sh: unknown argument $arg (see --help)" >&2; exit 2 ;;
  esac
done
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 1
out=${OCUTWIN_BUILD_ROOT:-build}
export OCUTWIN_BUILD_ROOT=$out
begun=$(date +%s)
cpus=$(nproc)
workers=${OCUTWIN_E2E_WORKERS:-$((cpus > 2 ? cpus : 2))}

bash scripts/install-deps.sh || exit 1

mkdir -p "$out"
out_abs=$(cd "$out" && pwd)
logs="$out_abs/test-logs"
rm -rf "$logs"
mkdir -p "$logs"

# Every group is a job of its own process group, so that an interrupt reaches all it started.
# They get TERM, not INT: a script started in the background has INT ignored, and so would they,
# while every harness run below stops what it started on TERM.
set -m
jobs_started=()
stop_jobs() {
  trap - INT TERM HUP
  for pid in "${jobs_started[@]}"; do kill -TERM -- "-$pid" 2>/dev/null || true; done
  wait
  rm -rf "$OCUTWIN_WINE_TEMPLATES"
  exit 130
}
trap stop_jobs INT TERM HUP

# The prefixes, made without a display while the build runs.
export OCUTWIN_WINE_TEMPLATES="$out_abs/wine-templates"
rm -rf "$OCUTWIN_WINE_TEMPLATES"
template_pids=()
for arch in win32 win64; do
  bash scripts/wine-harness.sh --arch "$arch" --make-template "$OCUTWIN_WINE_TEMPLATES" \
    >"$logs/prefix-$arch.log" 2>&1 </dev/null &
  template_pids+=($!)
  jobs_started+=($!)
done

echo "== build"
build_begun=$(date +%s)
bash scripts/build.sh native fuzz win32 win64 win32-clang || { wait; rm -rf "$OCUTWIN_WINE_TEMPLATES"; exit 1; }
echo "== build took $(($(date +%s) - build_begun)) s"
for pid in "${template_pids[@]}"; do
  wait "$pid" || { echo "== making the Wine prefix failed:"; cat "$logs"/prefix-*.log; wait; rm -rf "$OCUTWIN_WINE_TEMPLATES"; exit 1; }
done
jobs_started=()

# group NAME command...: runs the command in the background, its lines shown as they come.
groups=()
group() {
  local name=$1
  shift
  groups+=("$name")
  (
    local t0
    t0=$(date +%s)
    "$@" </dev/null 2>&1 | tee "$logs/$name.log" | sed -u "s/^/$(printf '%-7s' "$name")| /"
    echo "${PIPESTATUS[0]} $(($(date +%s) - t0))" >"$logs/$name.status"
  ) &
  jobs_started+=($!)
}

echo "== tests, side by side ($cpus CPUs, $workers end-to-end workers)"
export PYTHONDONTWRITEBYTECODE=1 PYTHONUNBUFFERED=1
# The longest group first.
group e2e /usr/bin/python3 -m pytest tests/e2e -p no:cacheprovider -v -ra --durations=15 \
  -n "$workers" --basetemp "$out_abs/e2e-runs"
group native ctest --test-dir "$out/native" --output-on-failure -j "$cpus"
[ -x scripts/run-fuzzers.sh ] && group fuzz bash scripts/run-fuzzers.sh
group win64 ctest --test-dir "$out/win64" --output-on-failure -j "$cpus" -E '^e2e$'
group win32 ctest --test-dir "$out/win32" --output-on-failure -j "$cpus" -E '^e2e$'
# The same 32-bit programs built with clang: its exceptions and runtime work, not only its build.
group clang ctest --test-dir "$out/win32-clang" --output-on-failure -j "$cpus" -E '^e2e$'
# The downloads, from the exes the groups above test, checked against a second build elsewhere.
group package bash scripts/check-release.sh
# clang-format, shellcheck and pyflakes over every source file.
group lint bash scripts/lint.sh
wait
rm -rf "$OCUTWIN_WINE_TEMPLATES"

echo "== slowest test programs (the end-to-end tests' own list is above, after its results)"
for name in native win32 win64 clang; do
  [ -f "$logs/$name.log" ] || continue
  sed -nE "s/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) [.]* *(.*[^ ]) +([0-9.]+) sec\$/\3 $name \1 \2/p" "$logs/$name.log"
done | sort -rn | head -n 8 | while read -r secs name test status; do
  printf '  %7.2f s  %-6s %s  %s\n' "$secs" "$name" "$test" "$status"
done

echo "== groups"
passed=0
failed=0
for name in "${groups[@]}"; do
  read -r rc secs <"$logs/$name.status" 2>/dev/null || { rc=interrupted; secs='?'; }
  if [ "$rc" = 0 ]; then
    passed=$((passed + 1))
    printf '  %-7s passed  %4s s\n' "$name" "$secs"
  else
    failed=$((failed + 1))
    printf '  %-7s FAILED  %4s s   (exit %s; whole output: %s)\n' "$name" "$secs" "$rc" "$logs/$name.log"
  fi
done
echo "== all took $(($(date +%s) - begun)) s"
echo "groups: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
