#!/usr/bin/env bash
# Installs what is missing, builds and starts fendral.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install.sh"
"$top/scripts/build.sh" "$top/build"
exec "$top/build/fendral" "$@"
