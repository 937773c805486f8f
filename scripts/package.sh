#!/usr/bin/env bash
# Installs what is missing, builds the program alone (optimised, without tests or benchmarks)
# and makes its Debian package in build-package/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DROZO_TESTS=OFF -DROZO_BENCH=OFF
cmake --build build-package --target rozodivova
(cd build-package && cpack -G DEB)
ls build-package/*.deb
