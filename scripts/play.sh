#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORTLE_TESTS=OFF -DVORTLE_BENCH=OFF >/dev/null
cmake --build build -j"$(nproc)" --target vortle
exec ./build/bin/vortle "$@"
