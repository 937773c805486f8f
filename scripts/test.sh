#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole suite twice: a normal build, and a
# clang build with AddressSanitizer and UndefinedBehaviorSanitizer that also runs the fuzzers
# (20 seconds each). Run as root, the permission tests run themselves again as the user nobody.
# A test that skips itself fails the run: what is never run is not known to work.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

run_tests() {
  (cd "$1" && ctest --output-on-failure -j2 | tee ctest.log)
  if grep -q "(Skipped)" "$1/ctest.log"; then
    echo "Tests were skipped in $1:" >&2
    grep "(Skipped)" "$1/ctest.log" >&2
    exit 1
  fi
}

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROZO_TESTS=ON -DROZO_BENCH=ON
cmake --build build
run_tests build

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DROZO_SANITIZE=ON -DROZO_FUZZ=ON -DROZO_TESTS=ON -DROZO_BENCH=OFF
cmake --build build-asan
run_tests build-asan
