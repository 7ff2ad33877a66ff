#!/usr/bin/env bash
# Installs what is missing, builds and runs every test (headless).
# Usage: scripts/test.sh [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build}"
"$here/scripts/build.sh" "$build" RelWithDebInfo
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 300
