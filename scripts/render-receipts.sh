#!/usr/bin/env bash
# Renders the printed receipt with a filled-in card into docs/screenshots/: the large format
# (ricevuta_grande.png) and the small one with its two copies (ricevuta_piccola.png), at 100 dpi
# by default (DPI=200 for a closer look), and the print and preview windows. The sheets come from
# the receipt print test, which prints them through the print window into PDF files when
# RECEIPT_RENDER_DIR is set.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD:-$ROOT/build/render}"
OUT="${OUT:-$ROOT/docs/screenshots}"
DPI="${DPI:-100}"

if [ ! -f "$BUILD/build.ninja" ]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVOREDO_BUILD_BENCH=OFF
fi
cmake --build "$BUILD" --target receipts_tst_receiptprint

PDFS="$(mktemp -d)"
trap 'rm -rf "$PDFS"' EXIT
RECEIPT_RENDER_DIR="$PDFS" QT_QPA_PLATFORM=offscreen \
    "$BUILD/tests/receipts_tst_receiptprint" renderScreenshots >/dev/null

mkdir -p "$OUT"
for format in grande piccola; do
    pdftoppm -png -r "$DPI" -singlefile "$PDFS/ricevuta_$format.pdf" "$OUT/ricevuta_$format"
done
cp "$PDFS"/ricevuta_stampa.png "$PDFS"/ricevuta_anteprima.png "$OUT/"
echo "Written into $OUT: ricevuta_grande.png ricevuta_piccola.png ricevuta_stampa.png" \
    "ricevuta_anteprima.png"
