#!/usr/bin/env bash
# Builds the program and grabs its main screens into docs/screenshots/ under Xvfb.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$ROOT/scripts/install-deps.sh"
cmake -S "$ROOT" -B "$ROOT/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DTAVOREDO_BUILD_TESTS=OFF -DTAVOREDO_BUILD_BENCH=OFF
cmake --build "$ROOT/build/release" --target tavoredo-screenshots
xvfb-run -a -s "-screen 0 1366x768x24" \
    "$ROOT/build/release/tools/tavoredo-screenshots" "$ROOT/docs/screenshots" \
    "$ROOT/config/Tavoredo.ini"
# The ISTAT letter is written as a PDF: its page becomes the picture.
pdftoppm -png -r 60 -singlefile "$ROOT/docs/screenshots/istat_lettera.pdf" \
    "$ROOT/docs/screenshots/istat_lettera"
rm -f "$ROOT/docs/screenshots/istat_lettera.pdf"
