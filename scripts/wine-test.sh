#!/usr/bin/env bash
# Runs one Windows test program under Wine in a harness run of its own (own display, prefix and
# wineserver): ctest's emulator for the Windows trees, so that `ctest -j` runs the groups side by
# side. The prefix is a copy of $OCUTWIN_WINE_TEMPLATES/<arch> when there is one.
# Usage: scripts/wine-test.sh win32|win64 program.exe args...
set -euo pipefail
usage() { sed -n '2,/^set -/{/^#/s/^# \{0,1\}//p}' "$0"; }
case "${1:-}" in -h | --help) usage; exit 0 ;; esac
case "${1:-}" in win32 | win64) ;; *) echo "wine-test.sh: the first argument is win32 or win64 (see --help)" >&2; exit 2 ;; esac
arch=$1
shift
exec bash "$(dirname "$0")/wine-harness.sh" --arch "$arch" -- wine "$@"
