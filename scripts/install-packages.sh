#!/usr/bin/env bash
# Installs the Debian packages that are missing, with apt-get (through sudo when not
# root): the given ones, or with none given, those the project needs to build, test and
# package itself. Used by setup.sh, package.sh and fuzz.sh.
set -euo pipefail

packages=("$@")
if ((${#packages[@]} == 0)); then
  packages=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql qt6-translations-l10n
    zlib1g-dev libsodium-dev libbenchmark-dev libsqlite3-dev libpq-dev
    fonts-noto-core fonts-noto-color-emoji poppler-utils pigz
    # the key map's test reads the system's Persian and US layouts
    libxkbcommon-dev xkb-data
    xvfb xauth xdotool x11-apps x11-utils openbox netpbm sqlite3 xclip icu-devtools faketime
    # the package and its checks
    dpkg-dev lintian appstream desktop-file-utils
    # the sources' format check (scripts/check-format.sh)
    clang-format
    # the PostgreSQL server the tests of the network mode start a private cluster of
    postgresql-15
    # printing through CUPS into PDF files, for the printing test
    cups-daemon cups-client cups-filters printer-driver-cups-pdf
    # the till's printers, drawer and labels, and their tests (a pseudo-terminal, reading barcodes back)
    qt6-serialport-dev libzint-dev socat zbar-tools
    # spreadsheets: XLSX written and unpacked; openpyxl writes another program's file for a test
    libxlsxwriter-dev libquazip1-qt6-dev python3-openpyxl
    # the card terminal's serial line, and the pseudo-terminal pairs its tests run it over
    qt6-serialport-dev socat
  )
fi
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if ((${#missing[@]})); then
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
