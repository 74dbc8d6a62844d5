#!/usr/bin/env bash
# Builds the browser edition into build-web/site/ and serves it on 127.0.0.1.
#   bash scripts/web.sh              build, then serve on port 8000 (PORT=... for another)
#   bash scripts/web.sh --build-only build only (the tests use this)
# Installs what is missing (Debian's emscripten and Chromium, the source packages of zlib,
# libpng and FreeType, compiled to wasm once and kept in build-web/deps). The pictures and
# sounds come from a desktop build: VORTLE_RESOURCES_FROM=<its bin/resources>, else a small
# desktop build in build-web/host makes them. build-web/site is a static site: any web
# server can host it as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=${VORTLE_WEB_DIR:-$root/build-web}
serve=1
[ "${1:-}" = --build-only ] && serve=0

bash scripts/setup.sh
eval "$(bash scripts/web-deps.sh)"

# Without ccache the launcher is set empty, so that a build folder configured while ccache was
# there does not go on asking for it.
launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER= -DCMAKE_C_COMPILER_LAUNCHER=)
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

resources=${VORTLE_RESOURCES_FROM:-}
if [ -z "$resources" ]; then
  echo "web: making the pictures and sounds (desktop build in $out/host)" >&2
  cmake -G Ninja -S . -B "$out/host" -DCMAKE_BUILD_TYPE=Release -DVORTLE_TESTS=OFF \
    -DVORTLE_BENCH=OFF -DVORTLE_FUZZ=OFF "${launcher[@]}" >/dev/null
  cmake --build "$out/host" --target vortle_resources >/dev/null
  resources=$out/host/bin/resources
fi

echo "web: compiling the game to wasm ($out/wasm)" >&2
emcmake cmake -G Ninja -S . -B "$out/wasm" -DCMAKE_BUILD_TYPE=Release -DVORTLE_WERROR=ON \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS_RELEASE=-O2 \
  -DVORTLE_WASM_PREFIX="$VORTLE_WASM_PREFIX" -DVORTLE_RESOURCES_FROM="$resources" \
  "${launcher[@]}" >/dev/null
cmake --build "$out/wasm" --target vortle_site
rm -rf "$out/site"
cp -r "$out/wasm/site" "$out/site"
echo "web: the page is in $out/site" >&2

if [ $serve = 1 ]; then
  port=${PORT:-8000}
  echo "Vortle is at http://127.0.0.1:$port/ (Ctrl+C stops the server)"
  exec /usr/bin/python3 scripts/web_server.py "$out/site" "$port"
fi
