#!/usr/bin/env bash
# Pictures of the main window, to look at its layout and its Chinese texts:
#   scripts/screenshot.sh [variant [folder]]
# 1. the real main window rendered off-screen (any variant);
# 2. when xvfb-run is there, the program fendral itself (the variant it was
#    built as) started on a virtual X screen and the screen grabbed.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
variant=${1:-sector-2026-wide}
out=${2:-"$top/build/screenshots"}
build="$top/build"

"$top/scripts/install.sh"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target fendral window_grab >/dev/null
mkdir -p "$out"
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"

QT_QPA_PLATFORM=offscreen "$build/tests/window_grab" window "$variant" "$out/fendral-$variant-offscreen.png"
echo "$out/fendral-$variant-offscreen.png"

if ! command -v xvfb-run >/dev/null; then
  echo "xvfb-run is missing: no picture of the running program" >&2
  exit 0
fi
built=$(sed -n 's/^FENDRAL_VARIANT:STRING=//p' "$build/CMakeCache.txt")
shot="$out/fendral-$built-xvfb.png"
export FENDRAL_BIN="$build/fendral" WINDOW_GRAB="$build/tests/window_grab" SHOT="$shot"
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$FENDRAL_BIN" & pid=$!
  sleep 3
  if command -v import >/dev/null; then
    import -window root "$SHOT"
  else
    QT_QPA_PLATFORM=xcb "$WINDOW_GRAB" screen "$SHOT"
  fi
  kill "$pid"; wait "$pid" 2>/dev/null || true'
echo "$shot"
