#!/usr/bin/env bash
# Renders the printed income chart of a year, as bars and as a pie, into docs/screenshots/
# (statistiche_stampa_barre.png, statistiche_stampa_torta.png) at 80 dpi by default (DPI=150 for
# a closer look). The pages come from the statistics test, which prints them through the print
# path into PDF files when STATS_RENDER_DIR is set.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${BUILD:-$ROOT/build/render}"
OUT="${OUT:-$ROOT/docs/screenshots}"
DPI="${DPI:-80}"

if [ ! -f "$BUILD/build.ninja" ]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVOREDO_BUILD_BENCH=OFF
fi
cmake --build "$BUILD" --target receipts_tst_statistics

PDFS="$(mktemp -d)"
trap 'rm -rf "$PDFS"' EXIT
STATS_RENDER_DIR="$PDFS" QT_QPA_PLATFORM=offscreen \
    "$BUILD/tests/receipts_tst_statistics" renderScreenshots >/dev/null

mkdir -p "$OUT"
for kind in barre torta; do
    pdftoppm -png -r "$DPI" -singlefile "$PDFS/statistiche_stampa_$kind.pdf" \
        "$OUT/statistiche_stampa_$kind"
done
echo "Written into $OUT: statistiche_stampa_barre.png statistiche_stampa_torta.png"
