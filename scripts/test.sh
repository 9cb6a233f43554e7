#!/usr/bin/env bash
# Sets up and builds, then runs every test under CTest on the offscreen platform.
# Exits non-zero when anything fails.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
export QT_QPA_PLATFORM=offscreen
cd "${BAZARNOVA_BUILD_DIR:-$root/build}"
ctest --output-on-failure --timeout 900 -j2 "$@"
