#!/usr/bin/env bash
# Runs one command inside a private Xvfb display and a private Wine prefix made for this run,
# and stops every process it started, by process id, when the command ends, fails or is
# interrupted. Two runs never share a display, a prefix or a wineserver.
#
#   wine-harness.sh [--arch win32|win64] [--screen WxH] [--dir DIR] [--keep]
#                   [--display-from-env] -- command args...
#
# --display-from-env runs on the display in $DISPLAY (a user's desktop, for the demo) instead of
# a private Xvfb; without a $DISPLAY it makes the private one as usual.
#
# The command sees DISPLAY, WINEPREFIX, WINEARCH, WINEDEBUG and OCUTWIN_RUN_DIR (a scratch
# folder of this run). It is not run through a shell.
set -euo pipefail

arch=win32
screen=1280x1024
dir="${OCUTWIN_HARNESS_DIR:-$PWD}"
keep=0
use_env_display=0
while [ $# -gt 0 ]; do
  case "$1" in
    --arch) arch=$2; shift 2 ;;
    --screen) screen=$2; shift 2 ;;
    --dir) dir=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    --display-from-env) use_env_display=1; shift ;;
    --) shift; break ;;
    *) echo "wine-harness: unknown option $1" >&2; exit 2 ;;
  esac
done
[ $# -gt 0 ] || { echo "wine-harness: no command" >&2; exit 2; }

mkdir -p "$dir"
run_dir=$(mktemp -d "$(cd "$dir" && pwd)/wine-run.XXXXXX")
xvfb_pid=""
export WINEPREFIX="$run_dir/prefix"
export WINEARCH="$arch"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export OCUTWIN_RUN_DIR="$run_dir"
wine_cmd=wine
# Debian puts the 64-bit loader beside the 32-bit one, not on PATH.
[ "$arch" = win64 ] && wine_cmd=$(command -v wine64 || echo /usr/lib/wine/wine64)

cleanup() {
  local rc=$?
  trap - EXIT INT TERM HUP
  if [ -d "$WINEPREFIX" ]; then
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  if [ "$keep" -eq 0 ] && [ "$rc" -eq 0 ]; then
    rm -rf "$run_dir"
  else
    echo "wine-harness: run folder kept: $run_dir" >&2
  fi
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

if [ "$use_env_display" -eq 1 ] && [ -n "${DISPLAY:-}" ]; then
  export DISPLAY
else
  # A free display number, chosen by the server itself.
  exec {fd}>"$run_dir/display"
  Xvfb -displayfd "$fd" -screen 0 "${screen}x24" -nolisten tcp -noreset >"$run_dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec {fd}>&-
  for _ in $(seq 1 100); do
    [ -s "$run_dir/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "wine-harness: Xvfb failed" >&2; cat "$run_dir/xvfb.log" >&2; exit 1; }
    sleep 0.1
  done
  export DISPLAY=":$(head -n1 "$run_dir/display")"
fi

# The prefix: made quietly, no window decorations from a window manager we do not have,
# and the form's Japanese font name mapped to an installed one.
"$wine_cmd" wineboot -i >"$run_dir/wineboot.log" 2>&1
wineserver -w
# Wine's own fonts (Marlett draws the caption buttons) are not always found in its data folder.
if [ -d /usr/share/wine/fonts ]; then
  cp -n /usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
fi
printf '\xff\xfe' >"$run_dir/settings.reg"
iconv -f UTF-8 -t UTF-16LE >>"$run_dir/settings.reg" <<'REG'
Windows Registry Editor Version 5.00

[HKEY_CURRENT_USER\Software\Wine\X11 Driver]
"Decorated"="N"
"Managed"="N"

[HKEY_LOCAL_MACHINE\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes]
"ＭＳ Ｐゴシック"="IPAPGothic"
"ＭＳ ゴシック"="IPAGothic"
REG
"$wine_cmd" regedit /S "$(winepath -w "$run_dir/settings.reg" 2>/dev/null)" >/dev/null 2>&1
wineserver -w

# Keep one wineserver for the whole run, and the RPC service up for out-of-process COM.
wineserver -p
for _ in $(seq 1 30); do
  if "$wine_cmd" net start rpcss >>"$run_dir/rpcss.log" 2>&1; then break; fi
  grep -qi "already" "$run_dir/rpcss.log" && break
  sleep 0.5
done

"$@"
