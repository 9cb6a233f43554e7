#!/usr/bin/env bash
# Installs the Debian packages the project needs (only those missing), then configures
# and builds everything into build/ (or $BAZARNOVA_BUILD_DIR).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-packages.sh"

build=${BAZARNOVA_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja
cmake --build "$build"
