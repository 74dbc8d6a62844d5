#!/usr/bin/env bash
# Prepares everything the browser edition is built with, and prints the shell variables the
# other web scripts use (eval "$(bash scripts/web-deps.sh)"):
#   - Debian's emscripten and Chromium (apt), when missing;
#   - a writable copy of emscripten's configuration, its cache in build-web/emcache;
#   - zlib, libpng and FreeType compiled to wasm from Debian's source packages (a deb-src
#     entry for the system's own suites is added when there is none), installed into
#     build-web/deps/prefix. The sources and the libraries stay in build-web/deps: once
#     fetched, later runs are offline and take no time.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=${VORTLE_WEB_DIR:-$root/build-web}
deps=$out/deps
prefix=$deps/prefix
log=$deps/build.log
mkdir -p "$deps"

say() { echo "web-deps: $*" >&2; }

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# Each command the web scripts run, and the Debian package that brings it. A package is
# installed only when its command is missing: a machine whose node and npm come from elsewhere
# (NodeSource's nodejs carries its own npm, and conflicts with Debian's) keeps them.
commands=(emcc:emscripten chromium:chromium node:nodejs npm:npm dpkg-source:dpkg-dev)
missing=()
for entry in "${commands[@]}"; do
  command -v "${entry%%:*}" >/dev/null || missing+=("${entry#*:}")
done
if [ ${#missing[@]} -gt 0 ]; then
  say "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q >&2
  # As scripts/setup.sh: a throw-away CI machine's dpkg need not fsync every unpacked file.
  dpkg_options=()
  if [ "${CI:-}" = true ]; then dpkg_options=(-o Dpkg::Options::=--force-unsafe-io); fi
  $SUDO apt-get install -y -q --no-install-recommends "${dpkg_options[@]}" "${missing[@]}" >&2
fi

# emcc needs Debian's node modules (acorn) and a cache it may write to.
export NODE_PATH=/usr/share/nodejs
config=$out/emscripten.config
if [ ! -f "$config" ]; then
  # Debian's prebuilt system libraries, linked in: only a variant Debian does not ship is
  # compiled, once.
  rm -rf "$out/emcache"
  mkdir -p "$out/emcache"
  cp -rs /usr/share/emscripten/cache/. "$out/emcache/"
  rm -f "$out/emcache/cache.lock"
  { cat /usr/share/emscripten/.emscripten; echo
    echo "FROZEN_CACHE = False"
    echo "CACHE = '$out/emcache'"; } >"$config.tmp"
  mv "$config.tmp" "$config"
fi
export EM_CONFIG=$config

# Source packages: the same suites as the system's own binary entries.
fetch_sources() {
  local have=1
  for pkg in zlib libpng1.6 freetype; do
    ls "$deps/src/${pkg}_"*.dsc >/dev/null 2>&1 || have=0
  done
  [ $have = 1 ] && return
  if ! apt-get source --print-uris -qq zlib >/dev/null 2>&1 ||
     [ -z "$(apt-get source --print-uris -qq zlib 2>/dev/null)" ]; then
    local list=/etc/apt/sources.list.d/vortle-deb-src.sources
    local suites uris
    suites=$(. /etc/os-release; echo "$VERSION_CODENAME $VERSION_CODENAME-updates")
    uris=$(grep -h '^URIs:' /etc/apt/sources.list.d/debian.sources 2>/dev/null | head -n 1 |
           sed 's/^URIs: *//')
    uris=${uris:-http://deb.debian.org/debian}
    say "adding $list (deb-src for $suites)"
    printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$uris" "$suites" | $SUDO tee "$list" >/dev/null
    $SUDO apt-get update -q >&2
  fi
  mkdir -p "$deps/src"
  say "fetching the source packages of zlib, libpng and FreeType"
  (cd "$deps/src" && apt-get source --download-only -q zlib libpng1.6 freetype >&2)
}

# Unpacks a source package into src/<name>/ (once) and prints that folder.
unpack() {
  local pkg=$1 dir=$deps/src/$1
  if [ ! -d "$dir" ]; then
    rm -rf "$dir.tmp"
    dpkg-source --no-check -x "$(ls "$deps/src/${pkg}_"*.dsc | head -n 1)" "$dir.tmp" >>"$log" 2>&1
    mv "$dir.tmp" "$dir"
  fi
  echo "$dir"
}

build_zlib() {
  [ -f "$prefix/lib/libz.a" ] && return
  say "building zlib for wasm"
  local src obj
  src=$(unpack zlib)
  obj=$deps/obj/zlib
  rm -rf "$obj" && mkdir -p "$obj" "$prefix/lib" "$prefix/include"
  # Its CMake wants a file Debian's tarball leaves out: compile the sources directly.
  for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
           inftrees trees uncompr zutil; do
    nice emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -I"$src" -c "$src/$c.c" -o "$obj/$c.o" >>"$log" 2>&1
  done
  emar rcs "$prefix/lib/libz.a" "$obj"/*.o
  cp "$src/zlib.h" "$prefix/include/"
  if [ -f "$src/zconf.h" ]; then cp "$src/zconf.h" "$prefix/include/"; else cp "$src/zconf.h.in" "$prefix/include/zconf.h"; fi
}

build_libpng() {
  [ -f "$prefix/lib/libpng16.a" ] && return
  say "building libpng for wasm"
  local src
  src=$(unpack libpng1.6)
  rm -rf "$deps/obj/libpng"
  nice emcmake cmake -G Ninja -S "$src" -B "$deps/obj/libpng" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" >>"$log" 2>&1
  nice cmake --build "$deps/obj/libpng" --target install >>"$log" 2>&1
}

build_freetype() {
  [ -f "$prefix/lib/libfreetype.a" ] && return
  say "building FreeType for wasm"
  local src
  src=$(unpack freetype)
  rm -rf "$deps/obj/freetype"
  nice emcmake cmake -G Ninja -S "$src" -B "$deps/obj/freetype" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON \
    >>"$log" 2>&1
  nice cmake --build "$deps/obj/freetype" --target install >>"$log" 2>&1
}

if [ ! -f "$prefix/lib/libz.a" ] || [ ! -f "$prefix/lib/libpng16.a" ] ||
   [ ! -f "$prefix/lib/libfreetype.a" ]; then
  : >"$log"
  fetch_sources
  if ! { build_zlib && build_libpng && build_freetype; }; then
    tail -n 40 "$log" >&2
    say "building the wasm libraries failed (whole log: $log)"
    exit 1
  fi
fi

# toml++ is header-only: Debian's headers serve the wasm build as they are.
if [ ! -d "$prefix/include/toml++" ]; then
  mkdir -p "$prefix/include" && cp -r /usr/include/toml++ "$prefix/include/"
fi

echo "export NODE_PATH=$NODE_PATH EM_CONFIG=$EM_CONFIG VORTLE_WASM_PREFIX=$prefix"
