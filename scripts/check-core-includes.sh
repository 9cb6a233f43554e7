#!/usr/bin/env bash
# Core code stays free of Qt Widgets: only files under ui/, widgets/ and app/ may
# include a QtWidgets header. Usage: check-core-includes.sh <src folder> <QtWidgets include folder>
set -euo pipefail
src=$1
widgets_dir=$2
names=$(cd "$widgets_dir" && ls | grep -E '^Q[A-Za-z]+$|\.h$' | sed 's/\.h$//' | sort -u | paste -sd'|')
pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[<\"](QtWidgets/[^>\"]*|(${names})(\.h)?)[>\"]"
offenders=$(grep -rnE --include='*.h' --include='*.cpp' "$pattern" "$src" | grep -vE "^$src/?(.*/)?(ui|widgets|app)/" || true)
if [ -n "$offenders" ]; then
  echo "Files outside ui/, widgets/ and app/ include Qt Widgets headers:"
  echo "$offenders"
  exit 1
fi
echo "core is free of Qt Widgets"
