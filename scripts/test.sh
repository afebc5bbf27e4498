#!/usr/bin/env bash
# Installs what is missing, builds and runs every test: the normal build, the
# AddressSanitizer + UndefinedBehaviorSanitizer build, the Debian package and its checks, and a
# short run of each fuzzer.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="$(nproc)"
FUZZ_SECONDS="${TAVOREDO_FUZZ_SECONDS:-30}"

bash "$ROOT/scripts/install-deps.sh" --tests
export QT_QPA_PLATFORM=offscreen

echo "== Format"
find "$ROOT/src" "$ROOT/tests" "$ROOT/bench" "$ROOT/fuzz" "$ROOT/tools" \
    \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format --dry-run --Werror

echo "== Normal build"
cmake -S "$ROOT" -B "$ROOT/build/test" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTAVOREDO_WERROR=ON
cmake --build "$ROOT/build/test" -j "$JOBS"

echo "== Sanitizer build"
cmake -S "$ROOT" -B "$ROOT/build/asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DTAVOREDO_SANITIZE=ON -DTAVOREDO_BUILD_BENCH=OFF -DTAVOREDO_WERROR=ON
cmake --build "$ROOT/build/asan" -j "$JOBS"

echo "== Fuzz build"
cmake -S "$ROOT" -B "$ROOT/build/fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DTAVOREDO_FUZZ=ON
cmake --build "$ROOT/build/fuzz" -j "$JOBS"

status=0
echo "== Tests"
ctest --test-dir "$ROOT/build/test" --output-on-failure -j "$JOBS" || status=1

echo "== Tests under AddressSanitizer + UndefinedBehaviorSanitizer"
ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0" \
    ctest --test-dir "$ROOT/build/asan" --output-on-failure -j "$JOBS" || status=1

echo "== Debian package"
bash "$ROOT/scripts/check-package.sh" || status=1

echo "== Fuzzing (${FUZZ_SECONDS}s each)"
for f in "$ROOT"/build/fuzz/fuzz/fuzz_*; do
    [ -f "$f" ] && [ -x "$f" ] || continue
    name="$(basename "$f")"
    corpus="$(mktemp -d)"
    seeds="$ROOT/fuzz/corpus/$name"
    mkdir -p "$ROOT/build/fuzz/artifacts/$name"
    if ! "$f" -max_total_time="$FUZZ_SECONDS" -rss_limit_mb=2048 \
        -artifact_prefix="$ROOT/build/fuzz/artifacts/$name/" "$corpus" \
        $( [ -d "$seeds" ] && echo "$seeds" ) >"$ROOT/build/fuzz/$name.log" 2>&1; then
        echo "fuzzer $name found a crash:"; tail -40 "$ROOT/build/fuzz/$name.log"; status=1
    else
        echo "fuzzer $name: $(grep -E '^Done' "$ROOT/build/fuzz/$name.log" | tail -1)"
    fi
    rm -rf "$corpus"
done

exit $status
