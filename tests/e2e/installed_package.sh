#!/usr/bin/env bash
# The Debian package as a shop receives it: made by scripts/package.sh, its control
# fields and files checked, lintian, desktop-file-validate and appstreamcli run on it,
# unpacked into a temporary root with dpkg -x, and the unpacked program's login run
# under Xvfb, where it must keep its year file in the user's data folder and write
# nothing beside itself. Installs nothing; skips (77) when a tool is missing.
# Usage: installed_package.sh <source folder> <project version> <package build folder> <screenshot folder>
# With BAZARNOVA_PACKAGE_BUILT=1 the package build folder is the tests' own, built with
# Debian's flags, and is packed as it is; otherwise the package is built into it.
set -euo pipefail
source=$1
version=$2
build=$3
shots=$4
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*"; exit 1; }

for tool in dpkg-deb dpkg-shlibdeps dpkg-buildflags readelf lintian appstreamcli desktop-file-validate pngtopnm pnmfile; do
  command -v "$tool" >/dev/null || skip "$tool is not installed (scripts/setup.sh installs it)"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-2}
BAZARNOVA_PACKAGE_NO_INSTALL=1 BAZARNOVA_PACKAGE_BUILD_DIR=$build "$source/scripts/package.sh" > "$work/package.log" 2>&1 ||
  { cat "$work/package.log"; fail "scripts/package.sh failed"; }
deb=$(tail -n 1 "$work/package.log")
[ -f "$deb" ] || { cat "$work/package.log"; fail "no package made"; }
echo "package: $deb"

# Control fields: the project's version; library dependencies found by dpkg-shlibdeps
# beside the two the program loads while running.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = bazarnova ] || fail "package name $(field Package)"
[ "$(field Version)" = "$version" ] || fail "package version $(field Version), project version $version"
depends=$(field Depends)
echo "Depends: $depends"
for dependency in libqt6widgets6 libqt6printsupport6 libqt6sql6 libsodium23 zlib1g libc6 libqt6sql6-sqlite fonts-noto-core; do
  grep -Eq "(^|, )$dependency( |,|$)" <<< "$depends" || fail "no dependency on $dependency"
done
# The PostgreSQL driver serves network mode only: recommended, so a one-computer shop
# need not install it.
recommends=$(field Recommends)
echo "Recommends: $recommends"
for recommended in qt6-translations-l10n libqt6sql6-psql; do
  grep -Eq "(^|, )$recommended( |,|$)" <<< "$recommends" || fail "$recommended is not recommended"
  ! grep -Eq "(^|, )$recommended( |,|$)" <<< "$depends" || fail "$recommended is a dependency"
done

# Exactly the files an installation needs.
icon_sizes=(16 22 24 32 48 64 128 256 512)
app=ir.bazarnova.Bazarnova
expected=(
  usr/bin/bazarnova
  usr/share/applications/$app.desktop
  usr/share/metainfo/$app.metainfo.xml
  usr/share/man/man1/bazarnova.1.gz
  usr/share/doc/bazarnova/copyright
  usr/share/doc/bazarnova/changelog.gz
)
for size in "${icon_sizes[@]}"; do expected+=("usr/share/icons/hicolor/${size}x$size/apps/$app.png"); done
root=$work/root
dpkg -x "$deb" "$root"
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$root" && find . -type f -printf '%P\n' | sort) ||
  fail "the package's files differ from the list (< expected, > packed)"
[ -x "$root/usr/bin/bazarnova" ] || fail "the program is not executable"
# Linked with Debian's hardening flags: read-only relocations, bound at start (lintian
# only notes the latter).
readelf -lW "$root/usr/bin/bazarnova" | grep -q GNU_RELRO || fail "the program has no read-only relocations"
readelf -dW "$root/usr/bin/bazarnova" | grep -q BIND_NOW || fail "the program is not bound at start"
for size in "${icon_sizes[@]}"; do
  pngtopnm "$root/usr/share/icons/hicolor/${size}x$size/apps/$app.png" > "$work/icon.pnm"
  pnmfile "$work/icon.pnm" | grep -q " $size by $size " || fail "the ${size}x$size icon has another size"
done
grep -q "^Exec=bazarnova$" "$root/usr/share/applications/$app.desktop" || fail "the desktop entry starts another program"
grep -q "^Categories=Office;" "$root/usr/share/applications/$app.desktop" || fail "the desktop entry is not under Office"
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$app.metainfo.xml" ||
  fail "the software centre's entry names another version"
zcat "$root/usr/share/doc/bazarnova/changelog.gz" | head -n 1 | grep -q "^bazarnova ($version)" ||
  fail "the changelog's latest entry is not version $version"
said=$(QT_QPA_PLATFORM=offscreen "$root/usr/bin/bazarnova" --version 2>/dev/null)
[ "$said" = "Bazarnova $version" ] || fail "the program says it is $said"

echo "--- desktop-file-validate"
desktop-file-validate "$root/usr/share/applications/$app.desktop"
echo "--- appstreamcli validate"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app.metainfo.xml"
echo "--- lintian"
status=0
lintian --fail-on error,warning "$deb" > "$work/lintian.log" 2>&1 || status=$?
grep -v 'running with root privileges' "$work/lintian.log" || true
[ "$status" -eq 0 ] || fail "lintian finds errors or warnings"

# The unpacked program, as the desktop starts it: its own icon theme folder on the path,
# no database folder given, and a window manager to put its icon on the title bars.
E2E_OWN_FOLDERS=1 E2E_WINDOW_MANAGER=openbox XDG_DATA_DIRS="$root/usr/share:/usr/local/share:/usr/share" \
  "$source/tests/e2e/login_under_xvfb.sh" "$root/usr/bin/bazarnova" "$shots/installed"
[ "$(ls -A "$root/usr/bin")" = bazarnova ] || fail "the program wrote beside itself: $(ls -A "$root/usr/bin")"
echo "package built, checked and its program run"
