#!/usr/bin/env bash
# The check CI makes: builds the program, every tool and test once, with AddressSanitizer and
# UndefinedBehaviorSanitizer, in build-asan, and runs every test there, then the tests that cross
# threads with ThreadSanitizer. `--quick` builds a plain Debug tree in build instead, benchmarks
# included, and runs the tests there: a faster check while working.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export CCACHE_BASEDIR="$PWD"

# configure <folder> <cmake options...>
configure() {
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug "$@"
}

# build <folder> [<cmake --build options>...]
build() {
  local dir=$1
  shift
  cmake --build "$dir" -j "$jobs" "$@"
}

# run_tests <folder> [<ctest options>...]: a hung test fails alone instead of taking the run.
run_tests() {
  local dir=$1
  shift
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300 "$@"
}

if [ "${1:-}" = "--quick" ]; then
  configure build
  build build
  run_tests build
  exit 0
fi

# Line tables are enough for the sanitizers' reports and keep objects and links small. The
# benchmarks are left to the plain trees: they are timed optimised, and instrumented here they
# cost an eighth of the build for nothing run. Both checking trees are unity builds: eight
# sources a compiler run, so the heavy headers are read once for eight. Their libraries are
# shared, so the test programs do not each carry an instrumented copy of the whole shell.
configure build-asan -DTAMSEL_SANITIZE=ON -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_UNITY_BUILD=ON -DTAMSEL_BENCH=OFF \
  -DTAMSEL_SHARED_LIBS=ON
build build-asan
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_tests build-asan

# The tests whose work crosses threads (labelled crosses-queues), again with ThreadSanitizer in
# build-tsan: only those targets, unoptimised, as they run in seconds while building them
# optimised would cost a fifth more of the tree's build.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -g1" \
  -DTAMSEL_TSAN=ON -DTAMSEL_BENCH=OFF -DCMAKE_UNITY_BUILD=ON -DTAMSEL_SHARED_LIBS=ON
build build-tsan --target tamsel_crosses_queues_tests
run_tests build-tsan -L crosses-queues
