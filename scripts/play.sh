#!/usr/bin/env bash
# Installs what the game needs and is missing, builds the game and starts it. The tests' own
# tools (GoogleTest, clang, the X server for the window tests, ...) are not installed: the test
# command (scripts/test.sh) installs them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --play
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORTLE_TESTS=OFF -DVORTLE_BENCH=OFF \
  -DVORTLE_FUZZ=OFF >/dev/null
cmake --build build -j"$(nproc)" --target vortle
exec ./build/bin/vortle "$@"
