#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz with clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/ (or $BAZARNOVA_FUZZ_BUILD_DIR), then runs
# each for the given number of seconds (default 60), starting from its saved corpus.
#   ./scripts/fuzz.sh [seconds] [target ...]     targets: amount quantity date restore lines
# New inputs go to a scratch folder whose path is printed; a failing input is written
# beside it as crash-*; copy it into tests/fuzz/corpus/<target>/ once the fault is fixed,
# so that the ordinary test suite keeps feeding it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-60}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(amount quantity date restore lines csv xlsx)

# Besides what scripts/setup.sh installs for every build:
packages=(clang libclang-rt-14-dev)
"$root/scripts/install-packages.sh" "${packages[@]}"

build=${BAZARNOVA_FUZZ_BUILD_DIR:-$root/build-fuzz}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DBAZARNOVA_FUZZ=ON \
  -DBAZARNOVA_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}"

failed=0
for target in "${targets[@]}"; do
  work=$(mktemp -d "${TMPDIR:-/tmp}/bazarnova-fuzz-$target.XXXXXX")
  echo "== fuzz_$target for ${seconds}s (new inputs in $work)"
  if ! (cd "$work" && QT_QPA_PLATFORM=offscreen "$build/tests/fuzz_$target" -max_total_time="$seconds" \
        -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 "$work" "$root/tests/fuzz/corpus/$target"); then
    echo "fuzz_$target FAILED: see $work" >&2
    failed=1
  fi
done
exit $failed
