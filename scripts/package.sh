#!/usr/bin/env bash
# Builds the Debian package: the program compiled with Debian's build flags
# (-DBAZARNOVA_DEBIAN_FLAGS=ON) into build-package/ (or $BAZARNOVA_PACKAGE_BUILD_DIR), and
# packed by CPack with the system-wide installation's program. Prints the path of the .deb last.
# BAZARNOVA_PACKAGE_NO_INSTALL=1 leaves out installing missing Debian packages.
# BAZARNOVA_PACKAGE_BUILT=1 packs the build folder as it is: one configured with Debian's
# flags and built already (the tests' build, made by setup.sh), so nothing is compiled again.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
[ "${BAZARNOVA_PACKAGE_NO_INSTALL:-}" = 1 ] || "$root/scripts/install-packages.sh"

build=${BAZARNOVA_PACKAGE_BUILD_DIR:-$root/build-package}
if [ "${BAZARNOVA_PACKAGE_BUILT:-}" = 1 ]; then
  grep -qx 'BAZARNOVA_DEBIAN_FLAGS:BOOL=ON' "$build/CMakeCache.txt" ||
    { echo "$build is not configured with -DBAZARNOVA_DEBIAN_FLAGS=ON" >&2; exit 1; }
else
  cmake -S "$root" -B "$build" -G Ninja -DBAZARNOVA_DEBIAN_FLAGS=ON -DCMAKE_INSTALL_PREFIX=/usr \
    -DBAZARNOVA_BUILD_TESTS=OFF -DBAZARNOVA_BUILD_BENCH=OFF > /dev/null
  cmake --build "$build"
fi
rm -f "$build"/package/*.deb
(cd "$build" && cpack > cpack.log) || { cat "$build/cpack.log"; exit 1; }
ls "$build"/package/*.deb
