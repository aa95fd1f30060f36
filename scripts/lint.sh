#!/usr/bin/env bash
# Checks every source file of the checkout (tracked, or new and not ignored) with the tools of
# Debian's packages that scripts/install-deps.sh installs:
#   every C++ file (.cpp .h .hpp .cc):      clang-format --dry-run --Werror, the project's style
#   every shell script (.sh, a sh/bash #!): shellcheck
#   every Python file (.py, a python #!):   pyflakes3
# Prints each finding and fails (exit 1) on any; exit 0 when the tree is clean.
# Usage: scripts/lint.sh            (no arguments; the test command runs it as its lint group)
set -uo pipefail
usage() { sed -n '2,/^set -/{/^#/s/^# \{0,1\}//p}' "$0"; }
for arg in "$@"; do
  case "$arg" in
    -h | --help) usage; exit 0 ;;
    *) echo "lint.sh: unknown argument $arg (see --help)" >&2; exit 2 ;;
  esac
done
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 1

for tool in clang-format shellcheck pyflakes3 git; do
  command -v "$tool" >/dev/null ||
    { echo "lint.sh: $tool is not installed; run scripts/install-deps.sh" >&2; exit 1; }
done
listed=$(git ls-files -co --exclude-standard 2>/dev/null) ||
  { echo "lint.sh: $root is not a git checkout: the files to check are the ones git knows" >&2; exit 1; }

cpp=() shell=() python=()
while IFS= read -r f; do
  [ -f "$f" ] || continue  # deleted, not yet committed
  case "$f" in
    *.cpp | *.h | *.hpp | *.cc) cpp+=("$f") ;;
    *.sh) shell+=("$f") ;;
    *.py) python+=("$f") ;;
    *.*) ;;
    *)
      first=$(head -c 100 "$f" | head -n 1 | tr -d '\0')
      case "$first" in
        '#!'*python*) python+=("$f") ;;
        '#!'*bash* | '#!'*/sh | '#!'*' sh') shell+=("$f") ;;
      esac
      ;;
  esac
done <<<"$listed"

failed=()
# check NAME COMMAND...: runs the tool over its files, its findings shown as they are.
check() {
  local name=$1
  shift
  if "$@"; then
    echo "lint: $name clean"
  else
    failed+=("$name")
  fi
}
[ ${#cpp[@]} -eq 0 ] || check "clang-format (${#cpp[@]} files)" \
  clang-format --style=file --dry-run --Werror "${cpp[@]}"
# -x: a script's `source` is followed where a directive names the file.
[ ${#shell[@]} -eq 0 ] || check "shellcheck (${#shell[@]} files)" shellcheck -x "${shell[@]}"
[ ${#python[@]} -eq 0 ] || check "pyflakes3 (${#python[@]} files)" pyflakes3 "${python[@]}"

if [ ${#failed[@]} -gt 0 ]; then
  printf 'lint: findings from %s\n' "${failed[@]}" >&2
  echo "lint: clang-format -i FILE mends the C++ layout; the other findings are mended by hand" >&2
  exit 1
fi
