#!/usr/bin/env bash
# Installs what is missing, builds, lays out the suite folder and starts it.
# Usage: scripts/run.sh [SUITE_DIR]   (default: suite/ in the checkout)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
suite="${1:-$here/suite}"
"$here/scripts/build.sh" "$here/build-release" Release
"$here/scripts/layout-suite.sh" "$here/build-release" "$suite"
cd "$suite"
if [ -x ./Corvane ]; then
  exec ./Corvane
elif [ -x ./Belmisk/facturi ]; then
  exec ./Belmisk/facturi
else
  echo "No program has been built yet." >&2
fi
