#!/usr/bin/env bash
# Makes the downloads from the release trees.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

usage() {
  cat <<'USAGE'
Usage: scripts/package.sh [--no-build]
Builds the release trees win32 and win64 (scripts/build.sh) and writes, for each,
  build/dist/ocutwin-<version>-<tree>.zip        ocutwin.exe, standin.exe, try-standin.cmd,
                                                 README.txt, CHANGELOG.txt, LICENSE.txt
  build/dist/ocutwin-<version>-<tree>-debug.zip  the debug files the two exes link to
  build/dist/SHA256SUMS                          the zips' checksums (sha256sum -c SHA256SUMS)
<version> is the project's version (CMakeLists.txt, project(VERSION)). The zips are the same
bytes for the same exes: entries in name order, fixed permissions, each dated by the time of
the checked-out commit (git log -1 --format=%ct), or by SOURCE_DATE_EPOCH when that is set.

  --no-build   package what the trees hold now (fails if they are not built)

Environment: OCUTWIN_BUILD_ROOT, OCUTWIN_JOBS as for scripts/build.sh; SOURCE_DATE_EPOCH.
USAGE
}

build=1
for arg in "$@"; do
  case "$arg" in
    -h | --help) usage; exit 0 ;;
    --no-build) build=0 ;;
    *) echo "package.sh: unknown argument $arg (see --help)" >&2; exit 2 ;;
  esac
done

out=${OCUTWIN_BUILD_ROOT:-build}
trees=(win32 win64)
[ "$build" -eq 0 ] || bash scripts/build.sh "${trees[@]}" >/dev/null

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
    { echo "package.sh: no git checkout to date the zip entries by; set SOURCE_DATE_EPOCH" >&2; exit 1; }
fi
case "$SOURCE_DATE_EPOCH" in
  '' | *[!0-9]*) echo "package.sh: SOURCE_DATE_EPOCH '$SOURCE_DATE_EPOCH' is not a number of seconds" >&2; exit 1 ;;
esac
export SOURCE_DATE_EPOCH

mkdir -p "$out/dist"
zips=()
for tree in "${trees[@]}"; do
  cache="$out/$tree/CMakeCache.txt"
  [ -f "$cache" ] || { echo "package.sh: $out/$tree is not configured; run scripts/build.sh $tree" >&2; exit 1; }
  grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$cache" ||
    { echo "package.sh: $out/$tree is not a release build" >&2; exit 1; }
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$cache")
  [ -n "$version" ] || { echo "package.sh: no project version in $cache" >&2; exit 1; }
  python3 - "$out/$tree" "$out/dist" "$version" "$tree" <<'PY'
import os
import sys
import time
import zipfile
from pathlib import Path

tree, dist, version, name = Path(sys.argv[1]), Path(sys.argv[2]), sys.argv[3], sys.argv[4]
folder = f"ocutwin-{version}-{name}"
# Every entry gets the commit's time (UTC; a zip holds no zone and nothing before 1980): the same
# exes from the same commit give the same zip.
when = max(time.gmtime(int(os.environ["SOURCE_DATE_EPOCH"]))[:6], (1980, 1, 1, 0, 0, 0))


def crlf(text):
    return text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")


def write(zip_path, entries):
    for _, data in entries:
        if data is None:
            sys.exit(f"package.sh: missing file for {zip_path}")
    with zipfile.ZipFile(zip_path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for arcname, data in sorted(entries):
            info = zipfile.ZipInfo(f"{folder}/{arcname}", when)
            # A plain file readable by all, made "on Unix" wherever this runs.
            info.create_system = 3
            info.external_attr = 0o100644 << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            z.writestr(info, data)
    print(f"{zip_path} ({zip_path.stat().st_size} bytes)")


def read(path):
    return path.read_bytes() if path.is_file() else None


exes = {"ocutwin.exe": tree / "app" / "ocutwin.exe", "standin.exe": tree / "standin" / "standin.exe"}
for exe, path in exes.items():
    if not path.is_file():
        sys.exit(f"package.sh: {path} is not built")
    print(f"{name}/{exe}: {path.stat().st_size} bytes")

readme = Path("packaging/README.txt").read_text(encoding="utf-8").replace("@VERSION@", version)
write(dist / f"{folder}.zip", [
    ("ocutwin.exe", read(exes["ocutwin.exe"])),
    ("standin.exe", read(exes["standin.exe"])),
    ("try-standin.cmd", crlf(Path("packaging/try-standin.cmd").read_text(encoding="utf-8"))),
    # With a byte order mark, so that Notepad of every Windows version reads its Japanese texts.
    ("README.txt", b"\xef\xbb\xbf" + crlf(readme)),
    ("CHANGELOG.txt", crlf(Path("CHANGELOG.md").read_text(encoding="utf-8"))),
    ("LICENSE.txt", crlf(Path("LICENSE").read_text(encoding="utf-8"))),
])
write(dist / f"{folder}-debug.zip", [
    (f"{exe}.debug", read(Path(str(path) + ".debug"))) for exe, path in exes.items()
])
PY
  zips+=("ocutwin-$version-$tree.zip" "ocutwin-$version-$tree-debug.zip")
done
# The checksums of what was made now, for the download page and `sha256sum -c SHA256SUMS`.
(cd "$out/dist" && sha256sum -- "${zips[@]}" >SHA256SUMS.partial && mv SHA256SUMS.partial SHA256SUMS)
echo "$out/dist/SHA256SUMS"
