#!/usr/bin/env bash
# Installs what is missing, builds the program and the mesh library (optimised, without tests or
# benchmarks) and makes the Debian packages in build-package/: rozodivova and librozo-mesh-dev.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DROZO_TESTS=OFF -DROZO_BENCH=OFF
# Everything the install rules name: the program, and the mesh library for its developers.
cmake --build build-package
(cd build-package && cpack -G DEB)
ls build-package/*.deb
