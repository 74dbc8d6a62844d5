#!/usr/bin/env bash
# Installs what is missing, checks the formatting, then builds and runs the whole test suite
# twice: a plain build, and a build with AddressSanitizer and UndefinedBehaviorSanitizer.
# The sanitizer build takes the pictures and sounds the plain build generated, and the fuzz
# test runs in the plain build only. The sanitizer build compiles while the plain tests run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
root=$(pwd)
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Tests never need a sound card.
export SDL_AUDIODRIVER=dummy

# Each phase is announced with the seconds since the start.
phase() { echo "== $1 == ($SECONDS s)"; }

phase formatting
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

configure() {
  local dir=$1; shift
  cmake -S . -B "$dir" -DVORTLE_WERROR=ON "${launcher[@]}" "$@" >/dev/null
}
run_tests() {
  # A test that hangs fails after two minutes unless it sets a longer time of its own.
  (cd "$1" && ctest --output-on-failure -j"$2" --timeout 120)
}

# Both builds keep line tables only (-g1): enough for the file and line of every frame in a
# failure's stack, at a fraction of the compile time of full debugging information.
phase "plain build"
configure build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
cmake --build build-test -j"$jobs"

# The sanitizer build compiles, at a lower priority, while the plain tests run: those spend
# most of their time waiting for windows and timers.
configure build-asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DVORTLE_SANITIZE=ON -DVORTLE_BENCH=OFF \
  -DVORTLE_FUZZ=OFF -DVORTLE_RESOURCES_FROM="$root/build-test/bin/resources"
setsid nice -n 10 cmake --build build-asan -j"$jobs" >build-asan/build.log 2>&1 &
asan_build=$!
# Its own process group: stopped with everything under it if this script ends early.
trap 'kill -- -"$asan_build" 2>/dev/null || true' EXIT

phase "plain tests"
plain_rc=0
run_tests build-test "$jobs" || plain_rc=$?

phase "AddressSanitizer + UndefinedBehaviorSanitizer build"
asan_rc=0
wait "$asan_build" || asan_rc=$?
if [ "$asan_rc" != 0 ]; then
  cat build-asan/build.log
  echo "the sanitizer build failed" >&2
  exit "$asan_rc"
fi
tail -n 1 build-asan/build.log
[ "$plain_rc" = 0 ] || { echo "the plain tests failed" >&2; exit "$plain_rc"; }

phase "AddressSanitizer + UndefinedBehaviorSanitizer tests"
# Nothing else runs now, and the real-window tests mostly wait: two more at once keep both
# cores busy.
run_tests build-asan $((jobs + 2))
phase done
