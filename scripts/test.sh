#!/usr/bin/env bash
# Installs what is missing, builds Sondrel and runs every test through CTest (arguments go to
# ctest). The checks CI runs can be run one at a time or all together:
#
#   scripts/test.sh --gate normal   RelWithDebInfo build in build/ and the whole test suite
#   scripts/test.sh --gate strict   Debug build in build-strict/ with warnings as errors and ASan
#                                   and UBSan, and the whole test suite under them (alias: asan)
#   scripts/test.sh --gate tidy     clang-tidy over src/ and bench/: no finding allowed
#   scripts/test.sh --gate format   clang-format check of every C++ file
#   scripts/test.sh --gate fuzz     the fuzz targets (clang, build-fuzz/) over their corpora
#   scripts/test.sh --gate windows  the platform layer's Windows side and its tests, cross-built with
#                                   mingw-w64 in build-windows/ and run under wine
#   scripts/test.sh --all           every gate above, in that order (what .ci/run does)
#
# SONDREL_JOBS sets the parallel jobs (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${SONDREL_JOBS:-$(nproc)}
gates=()
ctest_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --gate) gates+=("$2"); shift 2 ;;
    --all) gates+=(format normal strict fuzz tidy windows); shift ;;
    *) ctest_args+=("$1"); shift ;;
  esac
done
[ ${#gates[@]} -eq 0 ] && gates=(normal)

scripts/setup.sh

configure() { # folder, then cmake options
  local folder=$1
  shift
  cmake -S . -B "$folder" -Wno-dev "$@" >/dev/null
}

run_tests() { # folder
  ctest --test-dir "$1" --output-on-failure -j"$jobs" ${ctest_args[@]+"${ctest_args[@]}"}
}

gate_normal() {
  configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build -j"$jobs"
  run_tests build
}

# One build serves the warnings and the sanitizers: a second would double the gate's time.
gate_strict() {
  configure build-strict -DCMAKE_BUILD_TYPE=Debug -DSONDREL_WERROR=ON -DSONDREL_SANITIZE=ON
  cmake --build build-strict -j"$jobs"
  # Any report ends the test with a failure; leaks count.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    run_tests build-strict
}

gate_asan() {
  gate_strict
}

gate_tidy() {
  # Only the compile commands are needed, not a build.
  configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
  # The tests are held by the strict gate's warnings and sanitizers instead: checking them too
  # would double this gate's time.
  run-clang-tidy -p build -quiet -j "$jobs" "$PWD/(src|bench)/.*\.cpp$" >build/tidy.log 2>&1 ||
    { grep -E 'warning:|error:' build/tidy.log; echo "clang-tidy: findings above" >&2; exit 1; }
  echo "clang-tidy: no findings"
}

gate_format() {
  git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror
  echo "clang-format: every file formatted"
}

gate_fuzz() {
  CC=clang CXX=clang++ configure build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSONDREL_FUZZ=ON
  cmake --build build-fuzz -j"$jobs" --target fuzz_bank_reader fuzz_wav_reader
  for target in fuzz_bank_reader fuzz_wav_reader; do
    build-fuzz/bin/$target -runs=0 tests/fuzz/corpus/$target
  done
}

gate_windows() {
  configure build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DSONDREL_PLATFORM_ONLY=ON \
    -DSONDREL_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build-windows -j"$jobs"
  run_tests build-windows
  # The prefix's wineserver lingers a few seconds; the gate ends once it has.
  WINEPREFIX="$PWD/build-windows/wine" wineserver -w
}

for gate in "${gates[@]}"; do
  echo "=== gate: $gate"
  start=$SECONDS
  "gate_$gate"
  echo "=== gate $gate passed in $((SECONDS - start)) s"
done
