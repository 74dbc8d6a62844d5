#!/usr/bin/env bash
# Runs the Windows edition's tests under Wine (after scripts/windows.sh has built it):
#   bash scripts/windows-test.sh
# In a Wine prefix of the tests' own, made once and kept in build-win/wine (a fresh one takes
# about ten seconds):
#   - the rules and file-format tests compiled with mingw (build-win/game/wine-tests.txt lists
#     the programs and their filters);
#   - the flow tests of tests/win/*_test.sh, the real vortle.exe driven with xdotool, each on a
#     private Xvfb. They compare pictures with the Linux build's game and read the screen with
#     its screen probe: VORTLE_LINUX_GAME and VORTLE_XPROBE, by default those of build-test/bin.
#     VORTLE_WIN_TESTS="menu practice" runs only those. The installer and e-mail tests take
#     build-win/vortle-setup.exe and the stand-in mail program (build-win/game/stand-in).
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
# One wineserver for every test: each program then starts in a tenth of a second.
wineserver -p 2>/dev/null || true

results=$out/test-output
rm -rf "$results" && mkdir -p "$results"
rc=0

phase "unit tests under Wine: build"
if cmake --build "$game" --target vortle_wine_tests >"$results/wine-build.log" 2>&1; then
  phase "unit tests under Wine: run"
  # The mail test loads the stand-in mail programs' MAPI32.DLL (build-win/game/stand-in*), which
  # Wine takes only when told to prefer a native one to its own.
  while read -r program filter; do
    if WINEDLLOVERRIDES="$WINEDLLOVERRIDES;mapi32=n,b" wine "$game/bin/$program.exe" --gtest_filter="$filter" </dev/null >"$results/$program.log" 2>&1; then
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

export VORTLE_LINUX_GAME=${VORTLE_LINUX_GAME:-$root/build-test/bin/vortle}
export VORTLE_XPROBE=${VORTLE_XPROBE:-$root/build-test/bin/vortle_xprobe}
export VORTLE_WIN_SETUP=$out/vortle-setup.exe VORTLE_STAND_IN=$game/stand-in/mapi32.dll
export out
tests=${VORTLE_WIN_TESTS:-$(cd tests/win && ls *_test.sh | sed 's/_test\.sh$//')}
phase "flow tests under Wine: $(echo $tests)"
shown=1280x1024x24
for test in $tests; do
  # A test that needs another screen than the usual names it ("# Xvfb screen: 2560x1440x24").
  screen=$(sed -n 's/^# Xvfb screen: *//p' "tests/win/${test}_test.sh")
  screen=${screen:-1280x1024x24}
  # Wine's session keeps the size of the screen it last saw: a test on another screen than the
  # test before starts a new session.
  if [ "$screen" != "$shown" ]; then
    wine_stop
    wineserver -w 2>/dev/null || true
    wineserver -p 2>/dev/null || true
  fi
  shown=$screen
  if VORTLE_XVFB_SCREEN=$screen tests/platform/run_xvfb.sh sh \
       "tests/win/${test}_test.sh" "$game/bin/vortle.exe" "$results/$test" \
       </dev/null >"$results/$test.log" 2>&1; then
    echo "$test: PASS"
  else
    cat "$results/$test.log"
    echo "$test: FAILED (pictures in $results/$test)"
    rc=1
  fi
done
phase done
exit $rc
