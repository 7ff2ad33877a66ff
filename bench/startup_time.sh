#!/usr/bin/env bash
# Each program's first window, timed from its exec to the X server mapping it
# (build/bin/first-window-time: the server reports every window made on the screen, so
# nothing polls and nothing else runs beside the program), with the CPU time (user +
# system) the process had used by then, steadier than the wall time on a busy machine;
# medians of RUNS starts (default 7), and "bare Qt" for a plain Qt window started the same
# way (the floor a program of this toolkit meets).
# Runs under the display in $DISPLAY: a desktop, or Xvfb with a window manager (openbox).
# The suite is a laid-out folder (scripts/layout-suite.sh), filled or not
# (build/bin/suite-demo-firm). Usage: bench/startup_time.sh SUITE [RUNS]
# BUILD (default: the source tree's build/) holds bin/first-window-time.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
suite="$(cd "$1" && pwd)"
runs="${2:-7}"
build="${BUILD:-$here/build}"
timer="$build/bin/first-window-time"
[ -x "$timer" ] || { echo "$timer is missing (cmake --build $build --target first-window-time)" >&2; exit 2; }

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

# "wall-median cpu-median (walls) (cpus)" of RUNS starts of "$@" in folder $1.
measure() {
  local folder="$1"; shift
  local walls=() cpus=() wall cpu
  for _ in $(seq "$runs"); do
    if read -r wall cpu < <(cd "$folder" && "$timer" "$@" 2>/dev/null); then
      walls+=("$wall"); cpus+=("$cpu")
    fi
    sleep 0.3
  done
  [ ${#walls[@]} -gt 0 ] || { echo "- - () ()"; return; }
  echo "$(printf '%s\n' "${walls[@]}" | median) $(printf '%s\n' "${cpus[@]}" | median) (${walls[*]}) (${cpus[*]})"
}

report() { # name measure-output
  local name="$1" wall cpu walls cpus
  read -r wall cpu rest <<<"$2"
  walls="${rest%%)*})"; cpus="(${rest##*(}"
  printf '%-9s wall median %4s ms %s   CPU median %4s ms %s\n' "$name" "$wall" "$walls" "$cpu" "$cpus"
}

# A bare Qt window: the same toolkit's start with nothing of the suite in it.
bare="$(mktemp -d)"
trap 'rm -rf "$bare"' EXIT
if [ -x "$build/bin/bare-qt-window" ]; then
  report "bare Qt" "$(measure "$bare" "$build/bin/bare-qt-window")"
fi

for program in "Corvane:$suite:Corvane" "Belmisk:$suite/Belmisk:facturi" "Kestova:$suite/Kestova:Kestova" \
               "Ostrela:$suite/Ostrela:facturi" "Dum_Trel:$suite/Dum_Trel:dumtrel"; do
  IFS=: read -r name folder exe <<<"$program"
  [ -x "$folder/$exe" ] || continue
  report "$name" "$(measure "$folder" "$folder/$exe")"
done
