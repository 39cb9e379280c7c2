#!/usr/bin/env bash
# Installs what is missing, builds Sondrel and runs every test through CTest (arguments go to
# ctest). The checks CI runs can be run one at a time or all together:
#
#   scripts/test.sh --gate normal   RelWithDebInfo build in build/ with warnings as errors, the
#                                   whole test suite, and each benchmark once as a smoke test
#   scripts/test.sh --gate strict   Debug build in build-strict/ with warnings as errors and ASan
#                                   and UBSan, and the whole test suite under them (alias: asan)
#   scripts/test.sh --gate tidy     clang-tidy over src/ and bench/: no finding allowed
#   scripts/test.sh --gate format   clang-format check of every C++ file
#   scripts/test.sh --gate fuzz     the fuzz targets built with clang's libFuzzer (build-fuzz/) over
#                                   their corpora; not in --all, since the strict gate replays the
#                                   same corpora under its sanitizers
#   scripts/test.sh --gate windows  the platform layer's Windows side and its tests, cross-built with
#                                   mingw-w64 in build-windows/ and run under wine
#   scripts/test.sh --all           every gate above (what .ci/run does)
#
# Gates that build in different folders run at the same time; each one's output is shown when
# it ends, with its time. Every build goes through ccache.
# SONDREL_JOBS sets the parallel jobs of each gate (default: every processor).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${SONDREL_JOBS:-$(nproc)}
all_gates=(format normal strict tidy windows)
gates=()
ctest_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --gate) gates+=("$2"); shift 2 ;;
    --all) gates+=("${all_gates[@]}"); shift ;;
    *) ctest_args+=("$1"); shift ;;
  esac
done
[ ${#gates[@]} -eq 0 ] && gates=(normal)

scripts/setup.sh

# Paths are hashed relative to the checkout, so a fresh clone reuses what another compiled. The
# sloppiness lets ccache cache sources built with a precompiled header, made new by each build.
export CCACHE_BASEDIR=$PWD CCACHE_NOHASHDIR=1
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime

configure() { # folder, then cmake options
  local folder=$1
  shift
  cmake -S . -B "$folder" -Wno-dev -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@" >/dev/null
}

# Twice as many tests as processors: many wait on flushes and on the children they kill.
run_tests() { # folder
  ctest --test-dir "$1" --output-on-failure -j"$((jobs * 2))" ${ctest_args[@]+"${ctest_args[@]}"}
}

# Each benchmark runs once, all at the same time: they wait on the disk more than they compute.
smoke_benchmarks() { # folder
  local names pids=() failed=()
  mapfile -t names <"$1/bench/benchmarks.txt"
  for name in "${names[@]}"; do
    "$1/bin/$name" --benchmark_min_time=0.01 >"$1/bench/$name.log" 2>&1 &
    pids+=($!)
  done
  for i in "${!pids[@]}"; do
    wait "${pids[$i]}" || failed+=("${names[$i]}")
  done
  for name in ${failed[@]+"${failed[@]}"}; do
    cat "$1/bench/$name.log"
    echo "benchmarks: $name failed" >&2
  done
  [ ${#failed[@]} -eq 0 ] && echo "benchmarks: ${#names[@]} ran once"
}

# The test builds precompile their common headers and keep line tables only, enough for a
# failing test's backtrace: together they halve a build's processor time.
gate_normal() {
  configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSONDREL_WERROR=ON -DSONDREL_PCH=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
  cmake --build build -j"$jobs"
  run_tests build
  smoke_benchmarks build
}

# One build serves the warnings and the sanitizers; the benchmarks are the normal gate's.
gate_strict() {
  configure build-strict -DCMAKE_BUILD_TYPE=Debug -DSONDREL_WERROR=ON -DSONDREL_SANITIZE=ON \
    -DSONDREL_BUILD_BENCH=OFF -DSONDREL_PCH=ON -DCMAKE_CXX_FLAGS_DEBUG="-g1" -DSONDREL_UNITY_TESTS=ON
  cmake --build build-strict -j"$jobs"
  # Any report ends the test with a failure; leaks count.
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    run_tests build-strict
}

gate_asan() {
  gate_strict
}

# Only the compile commands are needed, not a build. The tests are held by the strict gate's
# warnings and sanitizers instead.
gate_tidy() {
  configure build-tidy -DCMAKE_BUILD_TYPE=RelWithDebInfo
  scripts/tidy.py build-tidy '^(src|bench)/.*\.cpp$' "$jobs"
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

# The build folder a gate writes; gates sharing one run one after the other.
gate_folder() {
  case "$1" in
    normal) echo build ;;
    strict | asan) echo build-strict ;;
    *) echo "build-$1" ;;
  esac
}

for gate in "${gates[@]}"; do
  declare -F "gate_$gate" >/dev/null || { echo "unknown gate: $gate" >&2; exit 2; }
done

if [ ${#gates[@]} -eq 1 ]; then
  start=$SECONDS
  "gate_${gates[0]}"
  echo "=== gate ${gates[0]} passed in $((SECONDS - start)) s"
  exit 0
fi

logs=build-logs
mkdir -p "$logs"
rm -f "$logs"/*.log "$logs"/*.failed

# Runs the gates given in order, each into its log; prints each log whole when its gate ends.
run_lane() {
  for gate in "$@"; do
    local start=$SECONDS status=0
    # In the background, not under ||, so that the gate stops at its first failing command.
    ( "gate_$gate" ) >"$logs/$gate.log" 2>&1 </dev/null &
    wait $! || status=$?
    local verdict="passed"
    if [ $status -ne 0 ]; then
      verdict="FAILED (exit $status)"
      touch "$logs/$gate.failed"
    fi
    { echo "=== gate: $gate"; cat "$logs/$gate.log"; echo "=== gate $gate $verdict in $((SECONDS - start)) s"; } |
      flock "$logs/print.lock" cat
  done
}

declare -A lanes=()
lane_order=()
for gate in "${gates[@]}"; do
  folder=$(gate_folder "$gate")
  [ -z "${lanes[$folder]+set}" ] && lane_order+=("$folder")
  lanes[$folder]+="$gate "
done

start=$SECONDS
pids=()
for folder in "${lane_order[@]}"; do
  # shellcheck disable=SC2086 # the lane's gates, split on purpose
  run_lane ${lanes[$folder]} &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done

failed=("$logs"/*.failed)
if [ -e "${failed[0]}" ]; then
  echo "=== failed gates: $(basename -s .failed -a "${failed[@]}" | tr '\n' ' ')after $((SECONDS - start)) s"
  exit 1
fi
echo "=== every gate passed in $((SECONDS - start)) s"
