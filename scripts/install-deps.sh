#!/usr/bin/env bash
# Installs the Debian packages the suite needs to build, test and run.
# Does nothing when everything is already there.
set -euo pipefail

packages=(
  cmake g++ ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libsqlite3-dev libsodium-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libzint-dev
  xvfb xauth poppler-utils fonts-dejavu-core
  # New report designs are drawn in Liberation Sans (Arial's metrics).
  fonts-liberation2
  # The grid exports are checked as the desktop's spreadsheet reads them (about 85 MB to
  # download, 260 MB installed); without it that test is skipped with a message.
  libreoffice-calc-nogui
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
