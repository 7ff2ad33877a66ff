#!/usr/bin/env bash
# Each program's first window, timed from its start as a whole process: the program is
# started and xdotool asks the X server, without pause, for a visible window of that
# process; the time from the start to the first answer, and the CPU time the process had
# used by then (user + system, from /proc: steadier than the wall time on a busy machine),
# medians of RUNS starts (default 7).
# Runs under the display in $DISPLAY: a desktop, or Xvfb with a window manager (openbox).
# Needs xdotool. The suite is a laid-out folder (scripts/layout-suite.sh), filled or not
# (build/bin/suite-demo-firm). Usage: bench/startup_time.sh SUITE [RUNS]
set -euo pipefail
suite="$(cd "$1" && pwd)"
runs="${2:-7}"
command -v xdotool >/dev/null || { echo "xdotool is needed" >&2; exit 2; }

# Milliseconds from the start of "$@" (run in its folder) to its first visible window.
first_window_ms() {
  local folder="$1"; shift
  local start end pid
  start=$(date +%s%N)
  (cd "$folder" && exec "$@") >/dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --pid "$pid" >/dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null || { echo "-1 -1"; return; }
  done
  end=$(date +%s%N)
  local ticks hz
  ticks=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  hz=$(getconf CLK_TCK)
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null || true
  echo "$(( (end - start) / 1000000 )) $(( ticks * 1000 / hz ))"
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

for program in "Corvane:$suite:./Corvane" "Belmisk:$suite/Belmisk:./facturi" "Kestova:$suite/Kestova:./Kestova" \
               "Ostrela:$suite/Ostrela:./facturi" "Dum_Trel:$suite/Dum_Trel:./dumtrel"; do
  IFS=: read -r name folder exe <<<"$program"
  [ -x "$folder/$exe" ] || continue
  walls=(); cpus=()
  for _ in $(seq "$runs"); do
    read -r wall cpu <<<"$(first_window_ms "$folder" "$exe")"
    walls+=("$wall"); cpus+=("$cpu")
    sleep 0.3
  done
  printf '%-9s wall median %4s ms (%s)   CPU median %4s ms (%s)\n' "$name" \
    "$(printf '%s\n' "${walls[@]}" | median)" "${walls[*]}" "$(printf '%s\n' "${cpus[@]}" | median)" "${cpus[*]}"
done
