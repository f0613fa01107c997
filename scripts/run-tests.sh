#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: a normal build and a
# build under AddressSanitizer + UndefinedBehaviorSanitizer, where any report fails. Last,
# the libFuzzer targets (clang) each run a fixed number of inputs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
run() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

fuzz() {
  local dir=build-fuzz
  CC=clang CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRIVANTA_FUZZ=ON
  cmake --build "$dir" -j "$jobs" --target brivanta_fuzzers
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" -R '^fuzz_'
}

run build
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run build-asan -DBRIVANTA_SANITIZE=ON

fuzz
