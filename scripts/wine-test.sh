#!/usr/bin/env bash
# Runs one Windows test program under Wine in a harness run of its own (own display, prefix and
# wineserver): ctest's emulator for the Windows trees, so that `ctest -j` runs the groups side by
# side. The prefix is a copy of $OCUTWIN_WINE_TEMPLATES/<arch> when there is one.
#   wine-test.sh win32|win64 program.exe args...
set -euo pipefail
arch=$1
shift
exec bash "$(dirname "$0")/wine-harness.sh" --arch "$arch" -- wine "$@"
