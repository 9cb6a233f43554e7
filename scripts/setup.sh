#!/usr/bin/env bash
# Installs the Debian packages the project needs (only those missing), then configures
# and builds everything into build/ (or $BAZARNOVA_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libqt6sql6-sqlite qt6-translations-l10n
  zlib1g-dev libsodium-dev libbenchmark-dev libsqlite3-dev
  fonts-noto-core fonts-noto-color-emoji poppler-utils pigz
  xvfb xauth xdotool x11-apps x11-utils openbox netpbm sqlite3
)
"$root/scripts/install-packages.sh" "${packages[@]}"

build=${BAZARNOVA_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja
cmake --build "$build"
