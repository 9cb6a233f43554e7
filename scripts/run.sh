#!/usr/bin/env bash
# Sets up and builds, then starts the program. Arguments go to the program
# (for example --database-folder /some/folder).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh"
exec "${BAZARNOVA_BUILD_DIR:-$root/build}/src/bazarnova" "$@"
