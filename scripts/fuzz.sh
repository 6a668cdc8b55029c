#!/usr/bin/env bash
# Builds the fuzz targets of the packet and workbook readers with clang,
# libFuzzer and the address and undefined-behaviour sanitizers, and runs
# each for a while. Not part of scripts/test.sh.
# Knobs: KVO_FUZZ_BUILD (build folder, default ./build-fuzz), KVO_FUZZ_SECONDS
# (per target, default 120), KVO_FUZZ_CORPUS (corpus folders, default
# ./build-fuzz/corpus); arguments: the targets (default all).
set -euo pipefail
source "$(dirname "$0")/common.sh"

FUZZ_BUILD=${KVO_FUZZ_BUILD:-$KVO_ROOT/build-fuzz}
SECONDS_EACH=${KVO_FUZZ_SECONDS:-120}
CORPUS=${KVO_FUZZ_CORPUS:-$FUZZ_BUILD/corpus}
TARGETS=("$@")
[ ${#TARGETS[@]} -gt 0 ] || TARGETS=(fuzz_pacote fuzz_planilha)

flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
KVO_BUILD=$FUZZ_BUILD configure -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" -DKVO_BUILD_BENCHMARKS=OFF
KVO_BUILD=$FUZZ_BUILD build "${TARGETS[@]}"

for t in "${TARGETS[@]}"; do
  mkdir -p "$CORPUS/$t" "$FUZZ_BUILD/crashes/$t"
  seeds=()
  [ -d "$KVO_ROOT/tests/fuzz/seeds/$t" ] && seeds=("$KVO_ROOT/tests/fuzz/seeds/$t")
  echo "== $t for ${SECONDS_EACH}s"
  ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1 "$FUZZ_BUILD/tests/fuzz/$t" \
    -max_total_time="$SECONDS_EACH" -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$FUZZ_BUILD/crashes/$t/" "$CORPUS/$t" "${seeds[@]}" || true
done
