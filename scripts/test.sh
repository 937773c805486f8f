#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole suite twice: a normal build, and a
# clang build with AddressSanitizer and UndefinedBehaviorSanitizer that also runs the fuzzers.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DROZO_TESTS=ON -DROZO_BENCH=ON
cmake --build build
(cd build && ctest --output-on-failure -j2)

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
  -DROZO_SANITIZE=ON -DROZO_FUZZ=ON -DROZO_TESTS=ON -DROZO_BENCH=OFF
cmake --build build-asan
(cd build-asan && ctest --output-on-failure -j2)
