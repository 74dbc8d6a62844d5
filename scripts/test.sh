#!/usr/bin/env bash
# Installs what is missing, checks the formatting, then builds and runs the whole test suite
# twice: a plain build, and a build with AddressSanitizer and UndefinedBehaviorSanitizer.
# The sanitizer build takes the pictures and sounds the plain build generated, and the fuzz
# test runs in the plain build only.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
root=$(pwd)
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Tests never need a sound card.
export SDL_AUDIODRIVER=dummy

echo "== formatting =="
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z -- src tests bench resources | grep -zE '\.(cpp|h)$' |
    xargs -0 clang-format --dry-run -Werror
else
  find src tests bench resources \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run -Werror
fi

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DVORTLE_WERROR=ON "${launcher[@]}" "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  # A test that hangs fails after two minutes unless it sets a longer time of its own.
  (cd "$dir" && ctest --output-on-failure -j"$jobs" --timeout 120)
}

echo "== plain build =="
run_suite build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== AddressSanitizer + UndefinedBehaviorSanitizer build =="
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DVORTLE_SANITIZE=ON -DVORTLE_BENCH=OFF \
  -DVORTLE_FUZZ=OFF -DVORTLE_RESOURCES_FROM="$root/build-test/bin/resources"
