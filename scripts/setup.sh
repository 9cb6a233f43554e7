#!/usr/bin/env bash
# Installs the Debian packages the project needs (only those missing), then configures
# and builds everything into build/ (or $BAZARNOVA_BUILD_DIR), with Debian's build flags,
# so that the package test packs the program from these objects.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-packages.sh"

build=${BAZARNOVA_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -G Ninja -DBAZARNOVA_DEBIAN_FLAGS=ON
cmake --build "$build"
