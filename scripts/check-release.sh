#!/usr/bin/env bash
# Makes the downloads from the built release trees (scripts/package.sh --no-build) and checks
# them: SHA256SUMS matches the zips (sha256sum -c), and a second build of the same source lying
# elsewhere (a copy of the checkout's files, in <build>/release-check/, the two exes' targets
# only) gives the same bytes: every exe, debug file, zip and SHA256SUMS, with no absolute path
# of either build inside and each exe naming the checked-out commit (scripts/compare-builds.py).
# The copy is removed when everything is the same and kept for a look when not.
# Usage: scripts/check-release.sh   (no arguments; the test command's package group runs it)
set -euo pipefail
usage() { sed -n '2,/^set -/{/^#/s/^# \{0,1\}//p}' "$0"; }
for arg in "$@"; do
  case "$arg" in
    -h | --help) usage; exit 0 ;;
    *) echo "check-release.sh: unknown argument $arg (see --help)" >&2; exit 2 ;;
  esac
done
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 1
out=${OCUTWIN_BUILD_ROOT:-build}

bash scripts/package.sh --no-build
echo "== checking $out/dist/SHA256SUMS"
(cd "$out/dist" && sha256sum -c SHA256SUMS)

# What the first build took from git, handed to the copy, which has no git.
commit=$(git rev-parse HEAD)
git diff --quiet HEAD -- || commit+=-dirty
SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)

mkdir -p "$out"
copy="$(cd "$out" && pwd)/release-check/tree"
rm -rf "$copy"
mkdir -p "$copy"
echo "== a second build in $copy"
git ls-files -z -co --exclude-standard | while IFS= read -r -d '' f; do
  [ -e "$f" ] && printf '%s\0' "$f"
done | xargs -0 cp -P --parents -t "$copy"
(
  cd "$copy"
  export OCUTWIN_BUILD_ROOT=build OCUTWIN_COMMIT=$commit SOURCE_DATE_EPOCH
  bash scripts/build.sh --target ocutwin --target standin win32 win64 >build.log 2>&1 ||
    { tail -n 40 build.log >&2; echo "check-release.sh: the second build failed ($copy/build.log)" >&2; exit 1; }
  bash scripts/package.sh --no-build
)
echo "== comparing the two builds"
python3 scripts/compare-builds.py --commit "$commit" --source-dirs "$root" "$copy" -- "$out" "$copy/build"
rm -rf "$(dirname "$copy")"
