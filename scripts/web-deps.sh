#!/usr/bin/env bash
# Prepares everything the browser edition is built with, and prints the shell variables the
# other web scripts use (eval "$(bash scripts/web-deps.sh)"):
#   - Debian's emscripten and Chromium (apt), when missing, and the tools that make the page's
#     resources and the site's compressed copies (opus-tools, HarfBuzz's hb-subset, optipng,
#     zopfli);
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
# opusenc, hb-subset and optipng make the page's own resources (its sounds as Ogg Opus, its
# faces cut to the characters the game draws, its pictures recompressed), zopfli the gzipped
# copies of the site.
commands=(emcc:emscripten chromium:chromium node:nodejs npm:npm dpkg-source:dpkg-dev
          opusenc:opus-tools hb-subset:libharfbuzz-bin optipng:optipng zopfli:zopfli)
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

# The libraries' sources and how they are compiled: shared with the Windows edition.
. scripts/source-libs.sh
deps_cc=(emcc)
deps_ar=emar
deps_ftsystem=unix
deps_cflags=()
deps_ft_cflags=(-fvisibility=hidden)

# --packages: only what may need sudo, the Debian packages and the source packages (for
# scripts/test.sh, not as root, where sudo may ask for a password).
if [ "${1:-}" = --packages ]; then
  fetch_sources
  exit 0
fi

build_source_libs

# toml++ is header-only: Debian's headers serve the wasm build as they are.
if [ ! -d "$prefix/include/toml++" ]; then
  mkdir -p "$prefix/include" && cp -r /usr/include/toml++ "$prefix/include/"
fi

echo "export NODE_PATH=$NODE_PATH EM_CONFIG=$EM_CONFIG VORTLE_WASM_PREFIX=$prefix"
