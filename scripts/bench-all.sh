#!/usr/bin/env bash
# Every performance figure in one command: the native mix benchmark (bench.sh: each kernel, the
# byte reference and memcpy, warm and cold, at three frame sizes), the Windows-path benchmarks
# under Wine (bench-wine.sh: the whole compose at 1920x1080 with its allocation count and the
# band choice of many set-ups, and the drag step against the stand-in), and the refresh tick of
# ocutwin.exe against the native floor and ffmpeg at 1280x720 and 1920x1080 (bench-tick.sh).
# Usage: scripts/bench-all.sh
# OCUTWIN_BUILD_ROOT and OCUTWIN_JOBS as for build.sh. Runs every part even if one fails.

# shellcheck source=scripts/lib/common.sh
source "$(dirname "$0")/lib/common.sh"
no_arguments "$@"
set +e
status=0
echo "== load: $(uptime | sed 's/.*load average/load average/')"
bash scripts/bench.sh || status=1
bash scripts/bench-wine.sh || status=1
bash scripts/bench-tick.sh || status=1
exit $status
