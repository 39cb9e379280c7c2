#!/usr/bin/env bash
# Fuzzes the bank reader and the WAV reader for a bounded time each (default 60 seconds):
#   scripts/fuzz.sh [SECONDS] [fuzz_bank_reader|fuzz_wav_reader]
# New inputs go to build-fuzz/corpus/<target>; a crash is saved in build-fuzz/ and ends the run
# with a failure. Copy an input that matters into tests/fuzz/corpus/<target> to keep it.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
targets=("${@:2}")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_bank_reader fuzz_wav_reader)

scripts/setup.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -Wno-dev -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSONDREL_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"${SONDREL_JOBS:-$(nproc)}" --target "${targets[@]}"
for target in "${targets[@]}"; do
  mkdir -p "build-fuzz/corpus/$target"
  build-fuzz/bin/$target -max_total_time="$seconds" -artifact_prefix=build-fuzz/ \
    "build-fuzz/corpus/$target" "tests/fuzz/corpus/$target"
done
