#!/usr/bin/env bash
# Builds the browser edition and runs its tests in Debian's headless Chromium (puppeteer-core
# from npm, kept in build-web/node). The pictures and sounds come from a desktop build, whose
# web_turn_tests plays the desktop's half of the e-mail turn:
#   bash scripts/web-test.sh [RESOURCES]     (default: build-test/bin/resources)
#   bash scripts/web-test.sh --prepare       only installs puppeteer-core (needs web-deps.sh's node)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=${VORTLE_WEB_DIR:-$root/build-web}

install_puppeteer() {
  if [ ! -d "$out/node/node_modules/puppeteer-core" ]; then
    mkdir -p "$out/node"
    (cd "$out/node" && PUPPETEER_SKIP_DOWNLOAD=1 npm install --no-audit --no-fund --loglevel=error \
       puppeteer-core@24 >/dev/null)
  fi
}
if [ "${1:-}" = --prepare ]; then
  install_puppeteer
  exit 0
fi
export VORTLE_RESOURCES_FROM=${1:-$root/build-test/bin/resources}
phase() { echo "== web: $1 == ($SECONDS s)"; }

# The compiles run at a lower priority than the browser tests: beside other work (the desktop
# builds in scripts/test.sh) the tests' pages get their share of the processor.
phase "wasm libraries and the page"
nice bash scripts/web.sh --build-only

results=$out/test-output
rm -rf "$results" && mkdir -p "$results"
rc=0

phase "puppeteer-core"
install_puppeteer
export NODE_PATH=$out/node/node_modules

# The site served as a static web server that sends the build's gzipped copies would, on a free
# port of 127.0.0.1.
# (The log is there before the server starts: the loop below may read it before the server's
# shell has opened it, and a sed that finds no file would end this script.)
: >"$results/server.log"
/usr/bin/python3 -u scripts/web_server.py "$out/site" 0 >>"$results/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
port=
while [ -z "$port" ]; do
  kill -0 "$server" 2>/dev/null || { cat "$results/server.log"; exit 1; }
  port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$results/server.log" | head -n 1)
  [ -n "$port" ] || sleep 0.1  # polls for the line the server prints once it listens
done
url=http://127.0.0.1:$port/

# The browser tests run all at once, each in a Chromium of its own with its own profile and
# folder: they mostly wait for frames and timers, so together they take as long as the longest.
phase "browser tests: ${VORTLE_WEB_TESTS:-page_test email_test resume_test layout_test unsent_test tabs_test}"
tests=() pids=()
for test in ${VORTLE_WEB_TESTS:-page_test email_test resume_test layout_test unsent_test tabs_test}; do
  node "tests/web/$test.js" "$url" "$results/$test" "$(dirname "$VORTLE_RESOURCES_FROM")/web_turn_tests" \
    >"$results/$test.log" 2>&1 &
  tests+=("$test") pids+=($!)
done

# The rules and file-format tests compiled to wasm, run under node: the programs and their
# filters are listed in wasm-tests.txt (tests/wasm/CMakeLists.txt says what each leaves out).
phase "unit tests in wasm: build"
eval "$(bash scripts/web-deps.sh)"
if nice cmake --build "$out/wasm" --target vortle_wasm_tests >"$results/wasm-build.log" 2>&1; then
  phase "unit tests in wasm: run"
  while read -r program filter; do
    if node "$out/wasm/bin/$program.js" --gtest_filter="$filter" </dev/null >"$results/$program.log" 2>&1; then
      echo "$program: $(grep -h '^\[  PASSED  \]' "$results/$program.log")"
    else
      cat "$results/$program.log"
      echo "$program: FAILED"
      rc=1
    fi
  done <"$out/wasm/wasm-tests.txt"
else
  tail -n 40 "$results/wasm-build.log"
  echo "unit tests in wasm: the build FAILED (whole log: $results/wasm-build.log)"
  rc=1
fi

for i in "${!tests[@]}"; do
  test=${tests[$i]}
  if wait "${pids[$i]}"; then
    echo "$test: passed"
  else
    cat "$results/$test.log"
    echo "$test: FAILED (pictures in $results/$test)"
    rc=1
  fi
done
phase "browser tests: done"
exit $rc
