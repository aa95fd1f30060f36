#!/usr/bin/env bash
# Runs one command inside a private Xvfb display and a private Wine prefix made for this run,
# and stops every process it started, by process id, when the command ends, fails or is
# interrupted. Two runs never share a display, a prefix or a wineserver.
#
# Usage:
#   wine-harness.sh [--arch win32|win64] [--screen WxH] [--dir DIR] [--keep]
#                   [--display-from-env] -- command args...
#   wine-harness.sh [--arch win32|win64] --make-template DIR
#   wine-harness.sh --help
#
# --display-from-env runs on the display in $DISPLAY (a user's desktop, for the demo) instead of
# a private Xvfb; without a $DISPLAY it makes the private one as usual.
#
# The prefix is a copy of $OCUTWIN_WINE_TEMPLATES/<arch> when that folder holds one, else it is
# made here by wineboot (some 10 to 20 s). --make-template DIR makes DIR/<arch> once, for the
# runs that follow to copy (scripts/test.sh does, and every harness run it starts inherits it).
#
# The command sees DISPLAY, WINEPREFIX, WINEARCH, WINEDEBUG and OCUTWIN_RUN_DIR (a scratch
# folder of this run). It is not run through a shell. A run that fails keeps its folder (the
# logs, what the command wrote there, the prefix's registry) but not the prefix's 600 MB;
# --keep keeps everything. When a step of its own fails (a missing program, the prefix, Xvfb), it
# says which and why, with the end of that step's log.
set -euo pipefail

arch=win32
screen=1280x1024
dir="${OCUTWIN_HARNESS_DIR:-$PWD}"
keep=0
use_env_display=0
template_out=""
while [ $# -gt 0 ]; do
  case "$1" in
    --arch) arch=$2; shift 2 ;;
    --screen) screen=$2; shift 2 ;;
    --dir) dir=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    --display-from-env) use_env_display=1; shift ;;
    --make-template) template_out=$2; shift 2 ;;
    -h | --help) sed -n '2,/^set -/{/^#/s/^# \{0,1\}//p}' "$0"; exit 0 ;;
    --) shift; break ;;
    *) echo "wine-harness: unknown option $1 (see --help)" >&2; exit 2 ;;
  esac
done
[ $# -gt 0 ] || [ -n "$template_out" ] || { echo "wine-harness: no command" >&2; exit 2; }

if [ -n "$template_out" ]; then
  mkdir -p "$template_out"
  run_dir=$(mktemp -d "$(cd "$template_out" && pwd)/$arch.making.XXXXXX")
else
  mkdir -p "$dir"
  run_dir=$(mktemp -d "$(cd "$dir" && pwd)/wine-run.XXXXXX")
fi
xvfb_pid=""
wineserver_pid=""
watcher_pid=""
export WINEPREFIX="$run_dir/prefix"
export WINEARCH="$arch"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export OCUTWIN_RUN_DIR="$run_dir"
wine_cmd=wine
# Debian puts the 64-bit loader beside the 32-bit one, not on PATH.
[ "$arch" = win64 ] && wine_cmd=$(command -v wine64 || echo /usr/lib/wine/wine64)

# The step under way, and its log, for the message when it fails.
step="starting"
step_log=""
begin_step() {
  step=$1
  step_log=${2:-}
}
report_failed_step() {
  local rc=$1
  if [ "$step" = "the command" ]; then
    echo "wine-harness: the command exited with $rc" >&2
    return
  fi
  echo "wine-harness: $step failed (exit $rc)" >&2
  if [ -n "$step_log" ] && [ -s "$step_log" ]; then
    echo "wine-harness: the end of $step_log:" >&2
    tail -n 15 "$step_log" | sed 's/^/  /' >&2
  fi
}

cleanup() {
  local rc=$?
  trap - EXIT INT TERM HUP
  [ "$rc" -eq 0 ] || [ -z "$step" ] || report_failed_step "$rc"
  [ -z "$wineserver_pid" ] || stop_wineserver
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  if [ -n "$template_out" ]; then
    rm -rf "$run_dir"
  elif [ "$keep" -eq 0 ] && [ "$rc" -eq 0 ]; then
    rm -rf "$run_dir"
  else
    if [ "$keep" -eq 0 ] && [ -d "$WINEPREFIX" ]; then
      # The registry explains a failure (what was registered, what was set); the rest is Wine.
      mkdir -p "$run_dir/prefix-registry"
      cp "$WINEPREFIX"/*.reg "$run_dir/prefix-registry/" 2>/dev/null || true
      rm -rf "$WINEPREFIX"
    fi
    echo "wine-harness: run folder kept: $run_dir" >&2
  fi
  # Last: should this script be killed while it cleans up, the watcher finishes the job.
  [ -z "$watcher_pid" ] || kill "$watcher_pid" 2>/dev/null || true
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

# What the run needs, named before anything starts.
need() {
  command -v "$1" >/dev/null 2>&1 && return 0
  echo "wine-harness: $1 is not installed ($2); scripts/install-deps.sh installs it" >&2
  step=""
  exit 127
}
begin_step "checking the programs it needs"
need "$wine_cmd" "Wine, the $arch loader"
need wineserver "Wine's server"
need iconv "the registry settings are written with it"
need setsid "the wineserver and its watcher run outside this script's process tree"
need ps "the watcher tells a live process from an ended one"
[ "$use_env_display" -eq 1 ] && [ -n "${DISPLAY:-}" ] || [ -n "$template_out" ] || need Xvfb "the private display"

# A test runner's timeout (ctest's) kills this script and every process below it at once, with
# no trap run; the Wine processes of the prefix would outlive their server there. So the server
# runs outside this script's process tree, for the whole run (-p), and so does a watcher that,
# should this script vanish, ends the server and with it every Wine process of the prefix, stops
# Xvfb and removes the prefix.
start_wineserver() {
  (setsid wineserver -f -p </dev/null >>"$run_dir/wineserver.log" 2>&1 & echo $! >"$run_dir/wineserver.pid")
  wineserver_pid=$(cat "$run_dir/wineserver.pid")
  # The watcher of the server before (the one that made the prefix) has nothing left to watch.
  [ -z "$watcher_pid" ] || kill "$watcher_pid" 2>/dev/null || true
  (setsid bash -c "$watcher_script" wine-harness-watch "$$" "$wineserver_pid" "$xvfb_pid" \
    "$WINEPREFIX" </dev/null >/dev/null 2>&1 & echo $! >"$run_dir/watcher.pid")
  watcher_pid=$(cat "$run_dir/watcher.pid")
  # A client that comes before the server's socket finds a half-made server folder and gives up.
  local socket
  for _ in $(seq 1 200); do
    socket="$(server_dir)/socket"
    [ -S "$socket" ] && return 0
    alive "$wineserver_pid" || break
    sleep 0.05
  done
  echo "wine-harness: the wineserver did not come up (no $socket)" >&2
  cat "$run_dir/wineserver.log" >&2
  exit 1
}

# True while the process runs (a zombie no longer does).
alive() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) || return 1
  [ -n "$state" ] && [ "${state#Z}" = "$state" ]
}

# Run by a bash of its own, so its variables are its own: they expand there, not here.
# shellcheck disable=SC2016
watcher_script='
alive() { local s; s=$(ps -o stat= -p "$1" 2>/dev/null) || return 1; [ -n "$s" ] && [ "${s#Z}" = "$s" ]; }
harness=$1 server=$2 xvfb=$3 prefix=$4
while alive "$harness"; do sleep 0.5; done
if alive "$server"; then
  WINEPREFIX=$prefix wineserver -k
  for _ in $(seq 1 300); do alive "$server" || break; sleep 0.1; done
  ! alive "$server" || kill -KILL "$server"
fi
[ -z "$xvfb" ] || ! alive "$xvfb" || kill "$xvfb"
own=$(cat "$prefix/wineserver")
case "$own" in wine-?*) rm -rf "/tmp/$own" ;; esac
rm -rf "$prefix"
'

# Where the server of this prefix keeps its socket: Debian's Wine names a private folder under
# /tmp in the prefix's "wineserver" file, upstream's uses /tmp/.wine-<uid>.
server_dir() {
  local dev ino base
  base="/tmp/.wine-$(id -u)"
  read -r dev ino < <(stat -L -c '%d %i' "$WINEPREFIX")
  if [ -s "$WINEPREFIX/wineserver" ]; then base="/tmp/$(cat "$WINEPREFIX/wineserver")"; fi
  printf '%s/server-%x-%x' "$base" "$dev" "$ino"
}

# Ends every Wine process of the prefix; the server writes the registry to it as it ends.
stop_wineserver() {
  wineserver -k >/dev/null 2>&1 || true
  for _ in $(seq 1 300); do alive "$wineserver_pid" || break; sleep 0.1; done
  ! alive "$wineserver_pid" || kill -KILL "$wineserver_pid" 2>/dev/null || true
  wineserver_pid=""
  # The folder the server named for itself (Debian's Wine) goes with it.
  local own
  own=$(cat "$WINEPREFIX/wineserver" 2>/dev/null || true)
  case "$own" in wine-?*) rm -rf "/tmp/${own:?}" ;; esac
  rm -f "$WINEPREFIX/wineserver"
}

# A copy of a template prefix. Wine's own program files, 570 of its 600 MB, lie in the system
# folders and nothing writes to them while Wine runs: those are hard links. The rest (registry,
# profile, fonts, 23 MB) is copied. A whole copy cost 1 s alone, 5.6 s for eight at once on a
# busy disk and 32 s to remove again; this one 2.5 s for eight, removed in as long. The copy keeps
# the update stamp, so Wine sees no reason to update the prefix.
copy_prefix() {
  local from=$1 to=$2 f
  cp -al "$from" "$to"
  while IFS= read -r -d '' f; do
    cp -a --reflink=auto --remove-destination "$from/${f#"$to"/}" "$f"
  done < <(find "$to" -type f ! -path "$to/drive_c/windows/system32/*" \
             ! -path "$to/drive_c/windows/syswow64/*" ! -path "$to/drive_c/windows/winsxs/*" -print0)
}

# A fresh prefix: made quietly, no window decorations from a window manager we do not have,
# and the form's Japanese font name mapped to an installed one. Made without a display, so that
# every copy is the same whatever screen it runs on; its server ends with it.
make_prefix() {
  mkdir -p "$WINEPREFIX"
  begin_step "starting the wineserver" "$run_dir/wineserver.log"
  start_wineserver
  begin_step "making the prefix (wineboot)" "$run_dir/wineboot.log"
  env -u DISPLAY "$wine_cmd" wineboot -i >"$run_dir/wineboot.log" 2>&1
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
; The font Wine links the message font (Tahoma) to for the characters it lacks: error boxes
; then show their Japanese text, not empty boxes.
"MS UI Gothic"="IPAPGothic"
REG
  begin_step "writing the prefix's settings (regedit)"
  env -u DISPLAY "$wine_cmd" regedit /S "$(winepath -w "$run_dir/settings.reg" 2>/dev/null)" \
    >/dev/null 2>&1
  stop_wineserver
}

if [ -n "$template_out" ]; then
  make_prefix
  rm -rf "${template_out:?}/$arch"
  mv "$WINEPREFIX" "$template_out/$arch"
  exit 0
fi

if [ "$use_env_display" -eq 1 ] && [ -n "${DISPLAY:-}" ]; then
  export DISPLAY
else
  # A free display number, chosen by the server itself.
  begin_step "starting Xvfb" "$run_dir/xvfb.log"
  exec {fd}>"$run_dir/display"
  Xvfb -displayfd "$fd" -screen 0 "${screen}x24" -nolisten tcp -noreset >"$run_dir/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec {fd}>&-
fi

template="${OCUTWIN_WINE_TEMPLATES:-}/$arch"
if [ -n "${OCUTWIN_WINE_TEMPLATES:-}" ] && [ -f "$template/system.reg" ]; then
  begin_step "copying the prefix from $template"
  copy_prefix "$template" "$WINEPREFIX"
else
  make_prefix
fi
begin_step "starting the wineserver" "$run_dir/wineserver.log"
start_wineserver

if [ -n "$xvfb_pid" ]; then
  begin_step "waiting for Xvfb's display" "$run_dir/xvfb.log"
  for _ in $(seq 1 100); do
    [ -s "$run_dir/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || { echo "wine-harness: Xvfb failed" >&2; cat "$run_dir/xvfb.log" >&2; exit 1; }
    sleep 0.1
  done
  [ -s "$run_dir/display" ] || { echo "wine-harness: Xvfb gave no display" >&2; exit 1; }
  DISPLAY=":$(head -n1 "$run_dir/display")"
  export DISPLAY
fi

# The RPC service up for out-of-process COM.
begin_step "starting the RPC service" "$run_dir/rpcss.log"
for _ in $(seq 1 30); do
  if "$wine_cmd" net start rpcss >>"$run_dir/rpcss.log" 2>&1; then break; fi
  grep -qi "already" "$run_dir/rpcss.log" && break
  sleep 0.5
done

begin_step "the command"
"$@"
