#!/usr/bin/env bash
# Runs one Windows test program under Wine in a harness run of its own (own display, prefix and
# wineserver): ctest's emulator for the Windows trees, so that `ctest -j` runs the groups side by
# side. The prefix is a copy of $OCUTWIN_WINE_TEMPLATES/<arch> when there is one.
# Usage: scripts/wine-test.sh win32|win64 program.exe args...

# The program runs where ctest starts it.
# shellcheck disable=SC2034
keep_cwd=1
# shellcheck source=scripts/lib/common.sh
source "$(dirname "$0")/lib/common.sh"
case "${1:-}" in
  win32 | win64) ;;
  -*) help_or_refuse "$1" ;;
  *) echo "wine-test.sh: the first argument is win32 or win64 (see --help)" >&2; exit 2 ;;
esac
arch=$1
shift
exec bash "$root/scripts/wine-harness.sh" --arch "$arch" -- wine "$@"
