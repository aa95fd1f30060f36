# shellcheck shell=bash
# What every script under scripts/ begins with, sourced as its first command: strict mode, the
# source folder as the working folder, the build folder, and the usage text, which is the
# script's own header comment (the lines after #! up to the first line that is no comment).
#
#   root          the source folder, absolute; the script runs in it
#   out           the build folder ($OCUTWIN_BUILD_ROOT, default build), as given
#   script_name   the script's file name, for its messages
#   usage         prints the header comment
#   refuse ARG    says that ARG is unknown, shows the usage and exits 2
#   help_or_refuse ARG   --help or -h: the usage, exit 0; anything else: refuse
#   no_arguments "$@"    for scripts that take none but --help
#   needs_value OPTION COUNT   exits 2 unless COUNT ($# at OPTION) leaves a value for OPTION
# A script that runs its command where it was started sets keep_cwd=1 before sourcing this.
set -euo pipefail
script_name=${BASH_SOURCE[1]##*/}
script_path=$(cd "$(dirname "${BASH_SOURCE[1]}")" && pwd)/$script_name
root=$(cd "$(dirname "$script_path")/.." && pwd)
[ "${keep_cwd:-0}" = 1 ] || cd "$root"
# shellcheck disable=SC2034 # read by the scripts that source this
out=${OCUTWIN_BUILD_ROOT:-build}

usage() { awk 'NR > 1 { if (!/^#/) exit; sub(/^# ?/, ""); print }' "$script_path"; }

refuse() {
  echo "$script_name: unknown argument '$1'" >&2
  usage >&2
  exit 2
}

help_or_refuse() {
  case "$1" in
    -h | --help) usage; exit 0 ;;
    *) refuse "$1" ;;
  esac
}

no_arguments() {
  local arg
  for arg in "$@"; do help_or_refuse "$arg"; done
}

needs_value() {
  [ "$2" -ge 2 ] || { echo "$script_name: $1 needs a value" >&2; usage >&2; exit 2; }
}
