#!/usr/bin/env bash
# Configures and builds the suite. Usage: scripts/build.sh [BUILD_DIR] [BUILD_TYPE]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
type="${2:-RelWithDebInfo}"
"$here/scripts/install-deps.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" >/dev/null
fi
cmake --build "$build" -j"$(nproc)"
