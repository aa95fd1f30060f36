#!/usr/bin/env bash
# Makes the downloads from the release trees.

# shellcheck source=scripts/lib/common.sh
source "$(dirname "$0")/lib/common.sh"

usage() {
  cat <<'USAGE'
Usage: scripts/package.sh [--no-build]
Builds the release trees win32 and win64 (scripts/build.sh) and writes, for each,
  build/dist/ocutwin-<version>-<tree>.zip        ocutwin.exe, standin.exe, try-standin.cmd,
                                                 README.txt, LICENSE.txt
  build/dist/ocutwin-<version>-<tree>-debug.zip  the debug files the two exes link to
<version> is the project's version (CMakeLists.txt, project(VERSION)). The zips are the same
bytes for the same exes: fixed dates and order.

  --no-build   package what the trees hold now (fails if they are not built)

Environment: OCUTWIN_BUILD_ROOT, OCUTWIN_JOBS as for scripts/build.sh.
USAGE
}

build=1
for arg in "$@"; do
  case "$arg" in
    -h | --help) usage; exit 0 ;;
    --no-build) build=0 ;;
    *) refuse "$arg" ;;
  esac
done

out=${OCUTWIN_BUILD_ROOT:-build}
trees=(win32 win64)
[ "$build" -eq 0 ] || bash scripts/build.sh "${trees[@]}" >/dev/null

mkdir -p "$out/dist"
for tree in "${trees[@]}"; do
  cache="$out/$tree/CMakeCache.txt"
  [ -f "$cache" ] || { echo "package.sh: $out/$tree is not configured; run scripts/build.sh $tree" >&2; exit 1; }
  grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$cache" ||
    { echo "package.sh: $out/$tree is not a release build" >&2; exit 1; }
  version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$cache")
  [ -n "$version" ] || { echo "package.sh: no project version in $cache" >&2; exit 1; }
  python3 - "$out/$tree" "$out/dist" "$version" "$tree" <<'PY'
import sys
import zipfile
from pathlib import Path

tree, dist, version, name = Path(sys.argv[1]), Path(sys.argv[2]), sys.argv[3], sys.argv[4]
folder = f"ocutwin-{version}-{name}"
# Every entry gets this date: the same exes give the same zip.
when = (2026, 1, 1, 0, 0, 0)


def crlf(text):
    return text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")


def write(zip_path, entries):
    for _, data in entries:
        if data is None:
            sys.exit(f"package.sh: missing file for {zip_path}")
    with zipfile.ZipFile(zip_path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for arcname, data in entries:
            info = zipfile.ZipInfo(f"{folder}/{arcname}", when)
            info.external_attr = 0o644 << 16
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
    ("README.txt", crlf(readme)),
    ("LICENSE.txt", crlf(Path("LICENSE").read_text(encoding="utf-8"))),
])
write(dist / f"{folder}-debug.zip", [
    (f"{exe}.debug", read(Path(str(path) + ".debug"))) for exe, path in exes.items()
])
PY
done
