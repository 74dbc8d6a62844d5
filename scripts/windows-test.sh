#!/usr/bin/env bash
# Runs the Windows edition's tests under Wine (after scripts/windows.sh has built it):
#   bash scripts/windows-test.sh
# The rules and file-format tests compiled with mingw (build-win/game/wine-tests.txt lists the
# programs and their filters) run in a Wine prefix of the tests' own, made once and kept in
# build-win/wine (a fresh one takes about ten seconds).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=${VORTLE_WIN_DIR:-$root/build-win}
game=$out/game
phase() { echo "== windows: $1 == ($SECONDS s)"; }

. tests/win/wine_env.sh
trap wine_stop EXIT
phase "Wine prefix"
wine_prefix

results=$out/test-output
rm -rf "$results" && mkdir -p "$results"
rc=0

phase "unit tests under Wine: build"
if cmake --build "$game" --target vortle_wine_tests >"$results/wine-build.log" 2>&1; then
  phase "unit tests under Wine: run"
  while read -r program filter; do
    if wine "$game/bin/$program.exe" --gtest_filter="$filter" </dev/null >"$results/$program.log" 2>&1; then
      echo "$program: $(grep -h '^\[  PASSED  \]' "$results/$program.log")"
    else
      cat "$results/$program.log"
      echo "$program: FAILED"
      rc=1
    fi
  done <"$game/wine-tests.txt"
else
  tail -n 40 "$results/wine-build.log"
  echo "unit tests under Wine: the build FAILED (whole log: $results/wine-build.log)"
  rc=1
fi
exit $rc
