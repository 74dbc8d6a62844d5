#!/usr/bin/env bash
# Installs what is missing, checks the formatting, then builds and runs the whole test suite
# twice: a plain build, and a build with AddressSanitizer and UndefinedBehaviorSanitizer.
# The sanitizer build takes the pictures and sounds the plain build generated, and the fuzz
# test runs in the plain build only. The sanitizer build compiles while the plain tests run.
set -euo pipefail
cd "$(dirname "$0")/.."
# What the build needs is installed first; the programs only the tests run are installed below,
# while the plain build compiles. Not as root, sudo may ask for a password, which a job in the
# background cannot be asked: everything is installed here, the browser edition's tools too.
if [ "$(id -u)" = 0 ]; then
  bash scripts/setup.sh --build
else
  bash scripts/setup.sh
  bash scripts/web-deps.sh --packages
  bash scripts/windows.sh --packages
fi

jobs=$(nproc)
root=$(pwd)
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# Tests never need a sound card.
export SDL_AUDIODRIVER=dummy

# Each phase is announced with the seconds since the start and the processor seconds (user +
# system) that the finished steps have used so far: on a shared machine the second figure is
# the one to compare between runs.
phase() {
  local times_file cpu
  times_file=$(mktemp)
  times >"$times_file"
  cpu=$(tail -n 1 "$times_file" | awk '{ n = split($0, f, /[ms ]+/); s = 0
    for (i = 1; i + 1 <= n; i += 2) if (f[i] != "") s += f[i] * 60 + f[i + 1]
    printf "%.0f", s }')
  rm -f "$times_file"
  echo "== $1 == ($SECONDS s, $cpu s of processor time)"
}

phase formatting
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z -- src tests bench resources | grep -zE '\.(cpp|h)$' |
    xargs -0 clang-format --dry-run -Werror
else
  find src tests bench resources \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run -Werror
fi

# The compilers' heaps on transparent huge pages (glibc's malloc asks the kernel for them): g++
# and clang then spend less processor time in page faults and missed address translations.
# Fresh builds here, alternated, in processor seconds: the plain build 225, 223, 200 and 169
# without, 193, 201, 187 and 166 with; the sanitizer build 141 and 163 without, 120 and 131
# with. The builds (the fuzzers' too) and the browser edition's job run with it; the desktop
# tests run as a player's game would, without.
hugepages="GLIBC_TUNABLES=${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1"

# Without ccache the launcher is set empty, so that a build folder configured while ccache was
# there does not go on asking for it.
launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER= -DCMAKE_C_COMPILER_LAUNCHER=)
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

# Ninja: unlike make, it compiles a target's sources while the libraries it links are still
# being built, which keeps both cores busy. A folder another generator left is started afresh.
configure() {
  local dir=$1; shift
  if [ -f "$dir/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$dir/CMakeCache.txt"; then
    rm -rf "$dir"
  fi
  cmake -G Ninja -S . -B "$dir" -DVORTLE_WERROR=ON "${launcher[@]}" "$@" >/dev/null
}
run_tests() {
  # A test that hangs fails after two minutes unless it sets a longer time of its own.
  ctest --test-dir "$1" --output-on-failure -j"$2" --timeout 120 "${@:3}"
}

# The browser edition's tools (Debian's emscripten and Chromium, and the source packages of
# zlib, libpng and FreeType: scripts/web-deps.sh --packages), and the browser tests'
# puppeteer-core from npm, need nothing from the desktop build: they are fetched while the plain
# build compiles. The rest of it, the wasm libraries, the page and its tests (scripts/web-test.sh),
# waits for the plain build's pictures and sounds and its web_turn_tests, and, as it would only
# take the processor from them, for the sanitizer build: the desktop builds hold the lock on
# build-web/desktop-builds.lock until both are done. On two cores of a faster machine (taskset -c
# 0,1), from clean clones with the packages present, waiting for the sanitizer build as well
# ended the desktop part at 187 s instead of 201 s, and the whole command at 256 s instead of 255.
#
# Priorities: the desktop part comes first. Its builds and tests run at nice 0 (the sanitizer
# build at 5), the browser edition's compiles at 15 and 19: they take what the desktop part
# leaves, and have the processor to themselves once it is done. Its browser tests, which mostly
# wait for frames, run at 5. The jobs below are started with job control on (set -m): each is a
# process group of its own, to be stopped with everything under it, in this script's session.
# Being in the background of a terminal, none of them reads from it: stdin is /dev/null.
# (As sessions of their own, setsid, they would not be weighed by their nice values where the
# kernel shares the processor between sessions first: autogroups,
# /proc/sys/kernel/sched_autogroup_enabled = 1. Each busy session then gets an equal share, and the
# browser edition's compiles took half of it from the plain build.) Measured here from clean
# clones with the packages present: the desktop part ended at 350, 381 and 368 s instead of 488 s
# with equal shares, the whole command at 475, 493 and 490 s.
mkdir -p build-web
exec 9>build-web/desktop-builds.lock
flock -x 9
# The rest of the Debian packages. The browser edition's own (apt again) wait for them: the job
# holds the lock on build-web/packages.lock until it ends. On a fresh machine the packages held
# up the build for 31 s instead of 42.
exec 8>build-web/packages.lock
flock -x 8
set -m
nice -n 5 bash scripts/setup.sh </dev/null >build-web/packages.log 2>&1 9>&- &
packages=$!
exec 8>&-
nice -n 5 env "$hugepages" bash -c 'echo "== web: tools and sources =="
  flock -s build-web/packages.lock true &&
  flock build-web/apt.lock nice bash scripts/web-deps.sh --packages && bash scripts/web-test.sh --prepare &&
  flock -s build-web/desktop-builds.lock true &&
  exec bash scripts/web-test.sh "$1"' web-test "$root/build-test/bin/resources" \
  </dev/null >build-web/tests.log 2>&1 9>&- &
web_tests=$!
# The Windows edition (scripts/windows.sh, scripts/windows-test.sh): its packages (mingw-w64,
# Wine, NSIS) and sources are fetched beside the plain build, one apt at a time with the
# browser edition's (build-web/apt.lock); like the browser edition it is built from the plain
# build's pictures and sounds once both desktop builds are done, its compiles at nice 15, and
# its tests run under Wine beside the rest; its report comes at the end. On two cores
# (taskset -c 0,1) from a clean clone with the packages present, ccache off, the whole command
# ended at 357 s; the Windows part's libraries, game and packages were built beside the browser
# edition's tests, and its tests under Wine (a fresh prefix, 8 s, included) took the last 142 s.
mkdir -p build-win
nice -n 5 env "$hugepages" bash -c 'echo "== windows: tools and sources =="
  flock -s build-web/packages.lock true &&
  flock build-web/apt.lock nice bash scripts/windows.sh --packages &&
  flock -s build-web/desktop-builds.lock true &&
  VORTLE_RESOURCES_FROM="$1" exec bash scripts/windows.sh --test' windows-test "$root/build-test/bin/resources" \
  </dev/null >build-win/tests.log 2>&1 9>&- &
windows_tests=$!
set +m
# Stopped with everything under it if this script ends early.
trap 'kill -- -"$packages" -"$web_tests" -"$windows_tests" 2>/dev/null || true' EXIT

# Both builds keep line tables only (-g1): enough for the file and line of every frame in a
# failure's stack, at a fraction of the compile time of full debugging information.
phase "plain build"
configure build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
env "$hugepages" cmake --build build-test -j"$jobs"
packages_rc=0
wait "$packages" || packages_rc=$?
if [ "$packages_rc" != 0 ]; then
  cat build-web/packages.log
  echo "installing the tests' packages failed" >&2
  exit "$packages_rc"
fi

# The sanitizer build compiles, at nice 5 (see above), while the
# plain tests run: those spend most of their time waiting for windows and timers. The sanitizer
# tests start as soon as their build is done, beside whatever plain tests are still running; the
# plain tests' report is printed when both have finished.
# It compiles with clang (installed for the fuzzers): with the sanitizers, clang compiles the
# suite in half to two thirds of g++'s processor time. A folder g++ configured starts afresh.
# The game's code is compiled at -O1, as the sanitizers' authors advise: its tests then take 136
# processor seconds instead of 197 at -O0, for 28 more in the compile. The tests' own sources,
# the biggest to compile, stay at -O0 (tests/CMakeLists.txt).
if [ -f build-asan/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' build-asan/CMakeCache.txt; then
  rm -rf build-asan
fi
# gold links the sanitizer build's programs in half the time of the default linker.
configure build-asan -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
  -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=gold -DCMAKE_MODULE_LINKER_FLAGS=-fuse-ld=gold \
  -DVORTLE_SANITIZE=ON -DVORTLE_BENCH=OFF -DVORTLE_FUZZ=OFF -DVORTLE_RESOURCES_FROM="$root/build-test/bin/resources"
phase "plain tests, the AddressSanitizer + UndefinedBehaviorSanitizer build, the browser edition"
set -m
# The browser edition, started above, builds its page from the plain build's pictures and sounds
# once the sanitizer build is done too, and runs its tests in headless Chromium beside the rest;
# its report comes at the end.
ctest --test-dir build-test --output-on-failure -j"$jobs" --timeout 120 \
  </dev/null >build-test/tests.log 2>&1 9>&- &
plain_tests=$!
# The sanitizer build makes what the real-window tests (label xvfb) run first: the game, the
# window test program and the screen probe. Those tests, which mostly wait for frames, then run
# while the rest compiles, instead of holding places among the tests that keep the processor
# busy once it is built.
nice -n 5 env "$hugepages" cmake --build build-asan -j"$jobs" --target vortle sdl_window_test vortle_xprobe \
  </dev/null >build-asan/build.log 2>&1 9>&- &
asan_build=$!
set +m
# Stopped with everything under it if this script ends early.
trap 'kill -- -"$asan_build" -"$plain_tests" -"$web_tests" -"$windows_tests" 2>/dev/null || true' EXIT
wait_asan_build() {
  local rc=0
  wait "$asan_build" || rc=$?
  if [ "$rc" != 0 ]; then
    cat build-asan/build.log
    echo "the sanitizer build failed" >&2
    exit "$rc"
  fi
}
wait_asan_build
set -m
ctest --test-dir build-asan --output-on-failure -L xvfb -j"$jobs" --timeout 120 \
  </dev/null >build-asan/window-tests.log 2>&1 9>&- &
asan_window_tests=$!
nice -n 5 env "$hugepages" cmake --build build-asan -j"$jobs" </dev/null >>build-asan/build.log 2>&1 9>&- &
asan_build=$!
set +m
trap 'kill -- -"$asan_build" -"$asan_window_tests" -"$plain_tests" -"$web_tests" -"$windows_tests" 2>/dev/null || true' EXIT
wait_asan_build
tail -n 1 build-asan/build.log
flock -u 9
exec 9>&-

phase "AddressSanitizer + UndefinedBehaviorSanitizer tests"
asan_rc=0
# Some of them wait for a mail server or a dialog: two more at once than there are cores keep
# both busy.
run_tests build-asan $((jobs + 2)) -LE xvfb || asan_rc=$?
wait "$asan_window_tests" || asan_rc=$?
echo "The real-window tests:"
cat build-asan/window-tests.log

phase "plain tests (their report)"
plain_rc=0
wait "$plain_tests" || plain_rc=$?
cat build-test/tests.log

phase "browser edition (its report)"
web_rc=0
wait "$web_tests" || web_rc=$?
cat build-web/tests.log

phase "Windows edition (its report)"
windows_rc=0
wait "$windows_tests" || windows_rc=$?
cat build-win/tests.log
[ "$plain_rc" = 0 ] || echo "the plain tests failed" >&2
[ "$asan_rc" = 0 ] || echo "the sanitizer tests failed" >&2
[ "$web_rc" = 0 ] || echo "the browser edition's tests failed" >&2
[ "$windows_rc" = 0 ] || echo "the Windows edition's tests failed" >&2
[ "$plain_rc" = 0 ] && [ "$asan_rc" = 0 ] && [ "$web_rc" = 0 ] && [ "$windows_rc" = 0 ] || exit 1
phase finished
