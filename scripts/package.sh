#!/usr/bin/env bash
# Builds the Debian package: the program compiled with Debian's build flags for a
# system-wide installation, into build-package/ (or $BAZARNOVA_PACKAGE_BUILD_DIR), and
# packed by CPack. Prints the path of the .deb last.
# BAZARNOVA_PACKAGE_NO_INSTALL=1 leaves out installing missing Debian packages.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
[ "${BAZARNOVA_PACKAGE_NO_INSTALL:-}" = 1 ] || "$root/scripts/install-packages.sh"

build=${BAZARNOVA_PACKAGE_BUILD_DIR:-$root/build-package}
# Debian's compiler and linker flags, every hardening feature on; CMake takes the
# preprocessor's with the compiler's.
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
export CXXFLAGS="$CXXFLAGS $CPPFLAGS"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
  -DBAZARNOVA_SYSTEM_INSTALL=ON -DBAZARNOVA_BUILD_TESTS=OFF -DBAZARNOVA_BUILD_BENCH=OFF > /dev/null
cmake --build "$build"
rm -f "$build"/package/*.deb
(cd "$build" && cpack > cpack.log) || { cat "$build/cpack.log"; exit 1; }
ls "$build"/package/*.deb
