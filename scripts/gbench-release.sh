#!/usr/bin/env bash
# Debian's libbenchmark is built without NDEBUG (it says "Library was built as DEBUG" on every
# run). This builds the same version from Debian's source package as a release build and
# installs it under PREFIX, for the native benchmarks to link. apt fetches the source with a
# list of its own, so the system's apt settings stay as they are.
# Usage: scripts/gbench-release.sh PREFIX
set -euo pipefail
usage() { sed -n '2,/^set -/{/^#/s/^# \{0,1\}//p}' "$0"; }
case "${1:-}" in -h | --help) usage; exit 0 ;; esac
[ $# -eq 1 ] || { usage >&2; exit 2; }
prefix=$1
version=1.7.1
work="$prefix.src"
mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/parts" "$work/get"
work=$(cd "$work" && pwd)
cat >"$work/parts/debian-src.sources" <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
apt_opts=(-q -o "Dir::Etc::SourceList=$work/parts/none.list" -o "Dir::Etc::SourceParts=$work/parts"
          -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache")
if ! ls "$work/get/benchmark_$version".orig.tar.* >/dev/null 2>&1; then
  apt-get "${apt_opts[@]}" update >/dev/null
  (cd "$work/get" && apt-get "${apt_opts[@]}" source --download-only "benchmark=$version-1" >/dev/null 2>&1)
fi
rm -rf "$work/benchmark-$version"
tar -xf "$work/get/benchmark_$version".orig.tar.* -C "$work"
cmake -S "$work/benchmark-$version" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$(mkdir -p "$prefix" && cd "$prefix" && pwd)" -DCMAKE_INSTALL_LIBDIR=lib \
  -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF -DBENCHMARK_ENABLE_WERROR=OFF \
  -DBENCHMARK_ENABLE_LIBPFM=OFF -DBENCHMARK_INSTALL_DOCS=OFF >/dev/null
cmake --build "$work/build" -j "${OCUTWIN_JOBS:-$(nproc)}" >/dev/null
cmake --install "$work/build" >/dev/null
