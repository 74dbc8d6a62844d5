#!/usr/bin/env bash
# Builds the Windows edition with Debian's mingw-w64 into build-win/:
#   bash scripts/windows.sh             the game (build-win/game/bin/vortle.exe), the portable
#                                       zip build-win/vortle-windows.zip and the per-user
#                                       installer build-win/vortle-setup.exe (NSIS)
#   bash scripts/windows.sh --packages  only installs what is missing
#   bash scripts/windows.sh --test      the above, then the tests under Wine (scripts/windows-test.sh)
# Installs what is missing (Debian's mingw-w64 with the -posix compilers, Wine, NSIS, zip),
# fetches Debian's source packages of zlib, libpng and FreeType and compiles them with mingw
# once (kept in build-win/deps: later runs are offline). The pictures and sounds come from a
# desktop build: VORTLE_RESOURCES_FROM=<its bin/resources>, else a small desktop build in
# build-win/host makes them.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
out=${VORTLE_WIN_DIR:-$root/build-win}
deps=$out/deps
prefix=$deps/prefix
mkdir -p "$deps"

say() { echo "windows: $*" >&2; }

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# The packages the Windows edition is built and tested with: the compilers, Wine (64-bit only:
# no i386 architecture, no wine32), NSIS, zip, and what the tests under Wine drive and read
# (the X server, xdotool, ImageMagick, Python's imaging module).
WIN_PACKAGES=(g++-mingw-w64-x86-64-posix wine wine64 nsis zip unzip dpkg-dev
  xvfb xdotool x11-utils imagemagick python3-pil fonts-comfortaa fonts-liberation2)
install_packages() {
  local missing=() p
  for p in "${WIN_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} = 0 ] && return
  say "installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q >&2
  # As scripts/setup.sh: a throw-away CI machine's dpkg need not fsync every unpacked file.
  local dpkg_options=()
  if [ "${CI:-}" = true ]; then dpkg_options=(-o Dpkg::Options::=--force-unsafe-io); fi
  $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -q --no-install-recommends \
    "${dpkg_options[@]}" "${missing[@]}" >&2
}

# The libraries' sources and how they are compiled: shared with the browser edition.
. scripts/source-libs.sh
deps_cc=(x86_64-w64-mingw32-gcc-posix)
deps_ar=x86_64-w64-mingw32-gcc-ar-posix
deps_ftsystem=windows
deps_cflags=()
deps_ft_cflags=()

install_packages
if [ "${1:-}" = --packages ]; then
  fetch_sources
  exit 0
fi
build_source_libs
# toml++ is header-only: Debian's headers serve the Windows build as they are.
if [ ! -d "$prefix/include/toml++" ]; then
  mkdir -p "$prefix/include" && cp -r /usr/include/toml++ "$prefix/include/"
fi

# Without ccache the launcher is set empty, so that a build folder configured while ccache was
# there does not go on asking for it.
launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER= -DCMAKE_C_COMPILER_LAUNCHER=)
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

resources=${VORTLE_RESOURCES_FROM:-}
if [ -z "$resources" ]; then
  say "making the pictures and sounds (desktop build in $out/host)"
  bash scripts/setup.sh --build
  cmake -G Ninja -S . -B "$out/host" -DCMAKE_BUILD_TYPE=Release -DVORTLE_TESTS=OFF \
    -DVORTLE_BENCH=OFF -DVORTLE_FUZZ=OFF "${launcher[@]}" >/dev/null
  cmake --build "$out/host" --target vortle_resources >/dev/null
  resources=$out/host/bin/resources
fi

say "cross-compiling the game ($out/game)"
cmake -G Ninja -S . -B "$out/game" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS_RELEASE=-s \
  -DCMAKE_SHARED_LINKER_FLAGS_RELEASE=-s -DVORTLE_WERROR=ON \
  -DVORTLE_WIN_PREFIX="$prefix" \
  -DVORTLE_RESOURCES_FROM="$resources" "${launcher[@]}" >/dev/null
cmake --build "$out/game" ${VORTLE_WIN_TARGETS:+--target $VORTLE_WIN_TARGETS}

# The portable zip (a folder Vortle with vortle.exe beside its pictures, sounds and faces) and
# the per-user installer, from the same folder.
say "packing build-win/vortle-windows.zip and build-win/vortle-setup.exe"
version=$(sed -n 's/^project(Vortle VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
pack=$out/pack
rm -rf "$pack" && mkdir -p "$pack/Vortle"
cp "$out/game/bin/vortle.exe" "$pack/Vortle/"
cp -r "$out/game/bin/resources" "$pack/Vortle/"
rm -f "$out/vortle-windows.zip"
(cd "$pack" && zip -q -X -r "$out/vortle-windows.zip" Vortle)
makensis -V2 -DSRC="$pack/Vortle" -DOUTFILE="$out/vortle-setup.exe" -DVERSION="$version" \
  packaging/windows/vortle.nsi >"$out/makensis.log"

if [ "${1:-}" = --test ]; then
  exec bash scripts/windows-test.sh
fi
