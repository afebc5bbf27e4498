#!/usr/bin/env bash
# Renders the printed property sheet of a filled-in card into docs/screenshots/immobili_scheda.png,
# at 100 dpi by default (DPI=200 for a closer look). The page comes from the property sheet
# test, which writes it as a PDF file when PROPERTY_RENDER_DIR is set.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD:-$ROOT/build/render}"
OUT="${OUT:-$ROOT/docs/screenshots}"
DPI="${DPI:-100}"

if [ ! -f "$BUILD/build.ninja" ]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVOREDO_BUILD_BENCH=OFF
fi
cmake --build "$BUILD" --target properties_tst_propertysheet

PDFS="$(mktemp -d)"
trap 'rm -rf "$PDFS"' EXIT
PROPERTY_RENDER_DIR="$PDFS" QT_QPA_PLATFORM=offscreen \
    "$BUILD/tests/properties_tst_propertysheet" renderSheet >/dev/null

mkdir -p "$OUT"
pdftoppm -png -r "$DPI" -singlefile "$PDFS/scheda_immobile.pdf" "$OUT/immobili_scheda"
echo "Written into $OUT: immobili_scheda.png"
