#!/usr/bin/env bash
# Builds everything into build/ and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/dependencias.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure -j"$(nproc)"
