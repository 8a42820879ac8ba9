#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: a plain build, then the
# same tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install.sh"
export QT_QPA_PLATFORM=offscreen
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"

"$top/scripts/build.sh" "$top/build" -DFENDRAL_SANITIZE=OFF
ctest --test-dir "$top/build" --output-on-failure -j"$(nproc)"

"$top/scripts/build.sh" "$top/build-sanitize" -DFENDRAL_SANITIZE=ON -DFENDRAL_BENCH=OFF
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$top/build-sanitize" --output-on-failure -j"$(nproc)"
