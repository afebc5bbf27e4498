#!/usr/bin/env bash
# Builds the benchmarks in Release, makes the archives at 10,000 and 100,000 cards and receipts,
# times every operation against its `cat` baseline as whole processes, and prints one table.
# Usage: bash bench/run.sh [folder for the archives]   (PAIRS=15 by default, at least 11)
# Each archive is written, synced, dropped from the page cache and read back once before its
# pairs are timed, so the product and `cat` meet the same page-cache state.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build/bench"
DATA="${1:-$BUILD/archives}"
PAIRS="${PAIRS:-15}"
SIZES="${SIZES:-10000 100000}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR="$(mktemp -d)" # else Qt warns on every start, on both sides
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVOREDO_BUILD_TESTS=OFF \
    -DTAVOREDO_WERROR=ON >/dev/null
cmake --build "$BUILD" -j 2 --target bench_prepare bench_search bench_export bench_receipts bench_deadlines \
    bench_backup bench_pairs bench_empty gui_bench_startup gui_bench_empty bench_chart \
    gui_bench_chart gui_bench_receiptpdf gui_bench_accountantpack gui_bench_lists >/dev/null
B="$BUILD/bench"

pair() { "$B/bench_pairs" "$PAIRS" "$@"; }

# The receipt search, the summaries, the unpaid list and the export of <dir>/2024.ric.
receipt_lists() {
    local dir="$1" n="$2"
    "$B/bench_receipts" export "$dir" >/dev/null
    out=$(stat -c %s "$dir/Ricevute.xls")
    ric="$dir/2024.ric"
    rlabel="$(printf "%'d" "$n") receipts"
    "$B/bench_prepare" --read-back "$ric"
    pair "receipt search, 1 criterion, $rlabel" "$B/bench_receipts search $dir rossi" "cat $ric"
    pair "receipt search, blank, $rlabel" "$B/bench_receipts search $dir" "cat $ric"
    # What a double click on the first row adds: the rows after it are read back.
    pair "blank search + double click, $rlabel" "$B/bench_receipts pick $dir" \
        "$B/bench_receipts search $dir"
    pair "annual summary, $rlabel" "$B/bench_receipts annual $dir" "cat $ric"
    pair "annual summary, $rlabel, floor" "$B/bench_receipts annual $dir" \
        "$B/bench_empty && cat $ric"
    pair "monthly summary, $rlabel" "$B/bench_receipts monthly $dir 3" "cat $ric"
    pair "quarterly summary, $rlabel" "$B/bench_receipts quarterly $dir 1" "cat $ric"
    pair "unpaid receipts, $rlabel" "$B/bench_receipts unpaid $dir" "cat $ric"
    pair "receipt export, $rlabel" "$B/bench_receipts export $dir" \
        "cat $ric && head -c $out /dev/zero >$dir/copy.xls"
    rm -f "$dir/copy.xls"
}

printf '%-38s %7s %-13s %7s %-13s %5s %-11s %5s %8s %7s\n' "operation (ms: median, range)" \
    "product" "" "base" "" "ratio" "pair range" "cpu" "peak KB" "base KB"
for n in $SIZES; do
    dir="$DATA/$n"
    mkdir -p "$dir"
    "$B/bench_prepare" "$dir" "$n"
    # The export's size, for a baseline that writes as many bytes.
    "$B/bench_export" "$dir" >/dev/null
    out=$(stat -c %s "$dir/Versamenti.xls")
    "$B/bench_export" "$dir" property >/dev/null
    out_property=$(stat -c %s "$dir/Immobili.xls")
    label="$(printf "%'d" "$n") cards"

    "$B/bench_prepare" --read-back "$dir/Immobili.pro"
    pair "property search, 1 criterion, $label" "$B/bench_search property $dir rossi" \
        "cat $dir/Immobili.pro"
    pair "property search, blank, $label" "$B/bench_search property $dir" \
        "cat $dir/Immobili.pro"
    "$B/bench_prepare" --read-back "$dir/F24_ELIDE.pro"
    pair "F24 ELIDE search, blank, $label" "$B/bench_search f24 $dir" "cat $dir/F24_ELIDE.pro"
    # The same against the floor of any QtCore program: an empty one, then cat.
    pair "F24 ELIDE search, blank, $label, floor" "$B/bench_search f24 $dir" \
        "$B/bench_empty && cat $dir/F24_ELIDE.pro"
    pair "F24 ELIDE export, $label" "$B/bench_export $dir" \
        "cat $dir/F24_ELIDE.pro && head -c $out /dev/zero >$dir/copy.xls"
    "$B/bench_prepare" --read-back "$dir/Immobili.pro"
    pair "property export, $label" "$B/bench_export $dir property" \
        "cat $dir/Immobili.pro && head -c $out_property /dev/zero >$dir/copy.xls"
    rm -f "$dir/copy.xls"
    # The deadlines of every card: cards with leases of every kind in a folder of their own.
    ddir="$dir/scadenze"
    mkdir -p "$ddir"
    rm -f "$ddir/Immobili.pro"
    "$B/bench_deadlines" --prepare "$ddir" "$n"
    "$B/bench_prepare" --read-back "$ddir/Immobili.pro"
    pair "deadlines, $label" "$B/bench_deadlines $ddir" "cat $ddir/Immobili.pro"
    pair "deadlines against the property search, $label" "$B/bench_deadlines $ddir" \
        "$B/bench_search property $ddir"
    # What a text filter, the printout or an export adds once: every row's texts.
    pair "deadlines, every row's texts, $label" "$B/bench_deadlines $ddir texts" \
        "$B/bench_deadlines $ddir"

    receipt_lists "$dir" "$n"
    # The backup: both archives and ten yearly receipt files into one ZIP, read back and checked.
    "$B/bench_backup" --receipts "$dir" 10 1000
    archives=("$dir/Immobili.pro" "$dir/F24_ELIDE.pro" "$dir"/20??.ric)
    pair "backup, $label + 10 years" "$B/bench_backup $dir $dir/copia.zip" \
        "cat ${archives[*]} >$dir/copy.bin"
    rm -f "$dir/copy.bin" "$dir/copia.zip"
done
# The yearly archive of 50,000 receipts the receipt lists are specified for.
for n in ${RECEIPT_SIZES:-50000}; do
    dir="$DATA/receipts-lists-$n"
    mkdir -p "$dir"
    "$B/bench_prepare" "$dir" "$n"
    receipt_lists "$dir" "$n"
    # The same lists as their windows make them, timed inside one offscreen process up to the
    # list painted, against a pread loop over the same archive in that process.
    rlabel="$(printf "%'d" "$n") receipts"
    echo "In one process, window listing against a pread loop of the archive (ms: median, range;"
    echo "ratio of the medians, pairs' range, ratio of the main thread's CPU time), $rlabel:"
    for mode in property search annual monthly quarterly unpaid; do
        "$B/gui_bench_lists" "$dir" "$mode" "" "$PAIRS"
    done
done
for n in ${CHART_SIZES:-50000}; do
    dir="$DATA/receipts-$n"
    mkdir -p "$dir"
    "$B/bench_chart" --prepare "$dir" "$n"
    label="$(printf "%'d" "$n") receipts"
    pair "income chart month totals, $label" "$B/bench_chart $dir" "cat $dir/2025.ric"
    pair "income chart drawn, bars, $label" "$B/gui_bench_chart $dir" "cat $dir/2025.ric"
    pair "income chart drawn, pie, $label" "$B/gui_bench_chart $dir pie" "cat $dir/2025.ric"
done
mkdir -p "$DATA/pdf-1" "$DATA/pdf-100"
# A month of 100 receipts as PDF files against one: the cost of each further receipt.
pair "receipt PDFs, 100 against 1" "$B/gui_bench_receiptpdf $DATA/pdf-100 100" \
    "$B/gui_bench_receiptpdf $DATA/pdf-1 1"
# The accountant's pack of a year of 50,000 receipts: a PDF of each, the spreadsheet, the summary
# and the manifest in one ZIP. A run takes about ten seconds, so PACK_PAIRS (3 by default) pairs.
for n in ${PACK_SIZES:-50000}; do
    dir="$DATA/pack-$n"
    mkdir -p "$dir"
    "$B/gui_bench_accountantpack" --prepare "$dir" "$n"
    "$B/gui_bench_accountantpack" "$dir" "$dir/pacchetto.zip" >/dev/null
    out=$(stat -c %s "$dir/pacchetto.zip")
    "$B/bench_pairs" "${PACK_PAIRS:-3}" "accountant's pack, $(printf "%'d" "$n") receipts" \
        "$B/gui_bench_accountantpack $dir $dir/pacchetto.zip" \
        "cat $dir/Immobili.pro $dir/2024.ric && head -c $out /dev/zero >$dir/copy.bin"
    rm -f "$dir/copy.bin" "$dir/pacchetto.zip"
done
mkdir -p "$DATA/program"
pair "start-up to the login window" "$B/gui_bench_startup $DATA/program" "$B/gui_bench_empty"
echo "Baselines: cat of the archive; for the export, cat of the archive then head -c writing as"
echo "many bytes as the export; for the backup, cat of the archives it copies into one file;"
echo "for the accountant's pack, cat of the two archives then head -c writing as many bytes;"
echo "for start-up, an empty QWidget window; for the lines marked floor, an empty QtCore program"
echo "then cat. Platform: $QT_QPA_PLATFORM."
echo "Goals: searches, summaries, the unpaid list and the income chart <= 2x, exports and the"
echo "backup <= 3x, start-up <= 1.5x; peak memory flat in archive size."
