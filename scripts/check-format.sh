#!/usr/bin/env bash
# Lists the C++ sources under the given source root that clang-format (the root's
# .clang-format) would change, and exits non-zero when there are any; skips (77)
# where clang-format is not installed. Formats nothing.
# Usage: check-format.sh <source root>
set -euo pipefail
root=${1:?usage: check-format.sh <source root>}
command -v clang-format >/dev/null || { echo "SKIPPED: clang-format is not installed (scripts/setup.sh installs it)"; exit 77; }
cd "$root"
# Many files to one clang-format, on every core: its warnings name the files to format.
unformatted=$(find src tests bench resources \( -name '*.cpp' -o -name '*.h' \) -print0 2>/dev/null |
  xargs -0 -n 40 -P "$(nproc)" clang-format --dry-run 2>&1 |
  sed -nE 's/^([^:]+):[0-9]+:[0-9]+: (warning|error): code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$unformatted" ]; then
  echo "not formatted (clang-format -i <file> formats one):"
  sed 's/^/  /' <<< "$unformatted"
  exit 1
fi
echo "every source is formatted"
