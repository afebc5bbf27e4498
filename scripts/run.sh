#!/usr/bin/env bash
# Installs what is missing, builds Tavoredo, stages it into its own folder (and into the
# desktop's menu) and starts it.
# The staging folder (default ~/Tavoredo, or $TAVOREDO_HOME) also holds the user's archives:
# staging only adds or replaces program files and never removes anything there.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
STAGE="${TAVOREDO_HOME:-$HOME/Tavoredo}"

bash "$ROOT/scripts/install-deps.sh"
cmake -S "$ROOT" -B "$ROOT/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTAVOREDO_BUILD_TESTS=OFF -DTAVOREDO_BUILD_BENCH=OFF
cmake --build "$ROOT/build/release" --target tavoredo tavoredo-install-password guida_pdf

bash "$ROOT/scripts/stage.sh" "$ROOT/build/release" "$STAGE"
exec "$STAGE/tavoredo" "$@"
