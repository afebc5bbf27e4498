#!/usr/bin/env bash
# Renders the printed F24 ELIDE form with a filled-in card into docs/screenshots/: the three
# copies of the print and preview (f24_pagina1.png ... f24_pagina3.png) and the PDF page
# (f24_pdf.png), at 100 dpi by default (DPI=200 for a closer look), and the three windows that
# print, preview and export it. The pages come from the F24 form test, which writes them as PDF
# files when F24_RENDER_DIR is set.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD:-$ROOT/build/render}"
OUT="${OUT:-$ROOT/docs/screenshots}"
DPI="${DPI:-100}"

if [ ! -f "$BUILD/build.ninja" ]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVOREDO_BUILD_BENCH=OFF
fi
cmake --build "$BUILD" --target f24_tst_f24form

PDFS="$(mktemp -d)"
trap 'rm -rf "$PDFS"' EXIT
F24_RENDER_DIR="$PDFS" QT_QPA_PLATFORM=offscreen \
    "$BUILD/tests/f24_tst_f24form" renderScreenshots >/dev/null

mkdir -p "$OUT"
for page in 1 2 3; do
    pdftoppm -png -r "$DPI" -f "$page" -l "$page" -singlefile "$PDFS/f24_copie.pdf" \
        "$OUT/f24_pagina$page"
done
pdftoppm -png -r "$DPI" -singlefile "$PDFS/f24_pdf.pdf" "$OUT/f24_pdf"
cp "$PDFS"/f24_stampa.png "$PDFS"/f24_anteprima.png "$PDFS"/f24_esporta_pdf.png "$OUT/"
echo "Written into $OUT: f24_pagina1.png f24_pagina2.png f24_pagina3.png f24_pdf.png" \
    "f24_stampa.png f24_anteprima.png f24_esporta_pdf.png"
