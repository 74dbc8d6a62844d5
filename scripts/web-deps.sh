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

# --packages: only what may need sudo, the Debian packages and the source packages (for
# scripts/test.sh, not as root, where sudo may ask for a password).
if [ "${1:-}" = --packages ]; then
  fetch_sources
  exit 0
fi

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

# These functions run where `set -e` does not hold (in the condition below): each step that
# can fail says so with `|| return 1`, and the library is archived last, through a temporary
# name, so that a library present is a library complete.

# Compiles C sources into wasm objects in a folder: compile_c OBJ FLAGS... -- SOURCES...
# Each run of emcc starts Python and node before the compiler (half a processor second), so
# the sources go to two runs side by side, one a core, each compiling its half in turn.
compile_c() {
  local obj=$1 flags=() half rc=0 first
  shift
  while [ "$1" != -- ]; do flags+=("$1"); shift; done
  shift
  rm -rf "$obj" && mkdir -p "$obj" || return 1
  half=$(( ($# + 1) / 2 ))
  (cd "$obj" && nice emcc "${flags[@]}" -c "${@:1:half}" >>"$log" 2>&1) &
  first=$!
  if [ $# -gt "$half" ]; then
    (cd "$obj" && nice emcc "${flags[@]}" -c "${@:half+1}" >>"$log" 2>&1) || rc=1
  fi
  wait "$first" || rc=1
  return $rc
}

# archive LIBRARY OBJ: the objects in OBJ as the static library LIBRARY.
archive() {
  rm -f "$1.tmp" && emar rcs "$1.tmp" "$2"/*.o >>"$log" 2>&1 && mv "$1.tmp" "$1"
}

build_zlib() {
  [ -f "$prefix/lib/libz.a" ] && return
  say "building zlib for wasm"
  local src obj=$deps/obj/zlib
  src=$(unpack zlib) || return 1
  mkdir -p "$prefix/lib" "$prefix/include" || return 1
  cp "$src/zlib.h" "$prefix/include/" || return 1
  if [ -f "$src/zconf.h" ]; then
    cp "$src/zconf.h" "$prefix/include/" || return 1
  else
    cp "$src/zconf.h.in" "$prefix/include/zconf.h" || return 1
  fi
  # Its CMake wants a file Debian's tarball leaves out: compile the sources directly.
  compile_c "$obj" -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -I"$src" -- \
    "$src"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c ||
    return 1
  archive "$prefix/lib/libz.a" "$obj"
}

# libpng's sources with the configuration it ships prebuilt (its defaults, as its CMake
# generates them), at the optimisation its CMake gives a release build.
build_libpng() {
  [ -f "$prefix/lib/libpng16.a" ] && return
  say "building libpng for wasm"
  local src obj=$deps/obj/libpng vernum
  src=$(unpack libpng1.6) || return 1
  mkdir -p "$prefix/include/libpng16" || return 1
  vernum=$(sed -n 's/^#define ZLIB_VERNUM \(0x[0-9a-fA-F]*\).*/\1/p' "$prefix/include/zlib.h")
  sed "s/^#define PNG_ZLIB_VERNUM .*/#define PNG_ZLIB_VERNUM ${vernum:-0}/" \
    "$src/scripts/pnglibconf.h.prebuilt" >"$prefix/include/pnglibconf.h" || return 1
  cp "$src/png.h" "$src/pngconf.h" "$prefix/include/" || return 1
  cp "$prefix/include/png.h" "$prefix/include/pngconf.h" "$prefix/include/pnglibconf.h" \
    "$prefix/include/libpng16/" || return 1
  compile_c "$obj" -O3 -DNDEBUG -I"$prefix/include" -I"$src" -- \
    "$src"/{png,pngerror,pngget,pngmem,pngpread,pngread,pngrio,pngrtran,pngrutil,pngset,pngtrans,pngwio,pngwrite,pngwtran,pngwutil}.c ||
    return 1
  archive "$prefix/lib/libpng16.a" "$obj"
}

# FreeType with the modules a TrueType font needs (the game draws its text in one .ttf):
# its driver, the SFNT tables, the auto-hinter and the anti-aliased renderer. Compiled as its
# CMake compiles them for a release, with the same options (the system's zlib, Unix files).
build_freetype() {
  [ -f "$prefix/lib/libfreetype.a" ] && return
  say "building FreeType for wasm"
  local src inc=$prefix/include/freetype2 modules
  src=$(unpack freetype) || return 1
  rm -rf "$inc" && mkdir -p "$inc" || return 1
  cp -r "$src/include/ft2build.h" "$src/include/freetype" "$inc/" || return 1
  rm -rf "$inc/freetype/internal"
  sed -e 's|/\* *\(#define FT_CONFIG_OPTION_SYSTEM_ZLIB\) *\*/|\1|' \
    "$src/include/freetype/config/ftoption.h" >"$inc/freetype/config/ftoption.h" || return 1
  sed -e 's/^#undef *HAVE_UNISTD_H/#define HAVE_UNISTD_H 1/' -e 's/^#undef *HAVE_FCNTL_H/#define HAVE_FCNTL_H 1/' \
    "$src/builds/unix/ftconfig.h.in" >"$inc/freetype/config/ftconfig.h" || return 1
  modules=$inc/freetype/config/ftmodule.h
  { printf 'FT_USE_MODULE( FT_Module_Class, %s )\n' autofit_module_class
    printf 'FT_USE_MODULE( FT_Driver_ClassRec, %s )\n' tt_driver_class
    printf 'FT_USE_MODULE( FT_Module_Class, %s )\n' psnames_module_class sfnt_module_class
    printf 'FT_USE_MODULE( FT_Renderer_Class, %s )\n' ft_smooth_renderer_class; } >"$modules" ||
    return 1
  compile_c "$deps/obj/freetype" -O3 -DNDEBUG -fvisibility=hidden -DFT2_BUILD_LIBRARY \
    -I"$inc" -I"$src/include" -I"$prefix/include" -- \
    "$src"/src/{autofit/autofit,base/ftbase,base/ftbitmap,base/ftdebug,base/ftinit,gzip/ftgzip,psnames/psnames,sfnt/sfnt,smooth/smooth,truetype/truetype}.c \
    "$src/builds/unix/ftsystem.c" || return 1
  archive "$prefix/lib/libfreetype.a" "$deps/obj/freetype"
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
