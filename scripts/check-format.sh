#!/usr/bin/env bash
# Lists the C++ sources under the given source root that clang-format (the root's
# .clang-format) would change, and exits non-zero when there are any; skips (77)
# where clang-format is not installed. Formats nothing.
# Usage: check-format.sh <source root>
set -euo pipefail
root=${1:?usage: check-format.sh <source root>}
command -v clang-format >/dev/null || { echo "SKIPPED: clang-format is not installed (scripts/setup.sh installs it)"; exit 77; }
cd "$root"
unformatted=()
while IFS= read -r -d '' file; do
  clang-format --dry-run -Werror "$file" 2>/dev/null || unformatted+=("$file")
done < <(find src tests bench resources \( -name '*.cpp' -o -name '*.h' \) -print0 2>/dev/null | sort -z)
if ((${#unformatted[@]})); then
  echo "not formatted (clang-format -i <file> formats one):"
  printf '  %s\n' "${unformatted[@]}"
  exit 1
fi
echo "every source is formatted"
