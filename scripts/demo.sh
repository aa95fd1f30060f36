#!/usr/bin/env bash
# The demo: installs what is missing, builds the 32-bit product, then runs the stand-in
# spreadsheet and Ocutwin under Wine in a fresh private prefix in the build folder, on $DISPLAY
# when there is one (else on a private Xvfb), presses Start, drags, and prints the paths of the
# two screenshots it saved.
# Usage: scripts/demo.sh          (no arguments)

# shellcheck source=scripts/lib/common.sh
source "$(dirname "$0")/lib/common.sh"
no_arguments "$@"

bash scripts/install-deps.sh
# What the demo runs, not the tests; the build's progress shows as it goes.
bash scripts/build.sh --target ocutwin --target standin --target wintool win32

case "$out" in /*) demo_dir="$out/demo" ;; *) demo_dir="$root/$out/demo" ;; esac
mkdir -p "$demo_dir"
OCUTWIN_BUILD_ROOT=$out bash scripts/wine-harness.sh --display-from-env --dir "$demo_dir" -- \
  /usr/bin/python3 scripts/demo.py "$demo_dir"
