# zlib, libpng and FreeType compiled from Debian's source packages for another target than
# the host's: sourced by scripts/web-deps.sh (wasm, with emcc) and scripts/windows.sh (Windows,
# with mingw-w64). The caller sets, before calling build_source_libs:
#   deps           the folder of the sources (src/), the objects (obj/) and the log (build.log)
#   prefix         where the headers and the static libraries go (include/, lib/)
#   deps_cc        the C compiler and its target's flags (an array)
#   deps_ar        the archiver
#   deps_ftsystem  FreeType's file access: "unix" (POSIX calls) or "windows" (file mapping)
#   deps_cflags    flags for every library (an array, may be empty)
#   deps_ft_cflags flags for FreeType alone (an array, may be empty)
#   SUDO           "sudo" when not root, else empty
# and may call say (a message on standard error). The sources stay in $deps/src: once fetched,
# later runs are offline.

# Source packages: the same suites as the system's own binary entries (a deb-src entry for
# them is added when there is none).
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

# These functions run where `set -e` does not hold (in the condition below): each step that
# can fail says so with `|| return 1`, and the library is archived last, through a temporary
# name, so that a library present is a library complete.

# Compiles C sources into objects in a folder: compile_c OBJ FLAGS... -- SOURCES...
# Each run of emcc starts Python and node before the compiler (half a processor second), so
# the sources go to two runs side by side, one a core, each compiling its half in turn.
compile_c() {
  local obj=$1 flags=() half rc=0 first
  shift
  while [ "$1" != -- ]; do flags+=("$1"); shift; done
  shift
  rm -rf "$obj" && mkdir -p "$obj" || return 1
  half=$(( ($# + 1) / 2 ))
  (cd "$obj" && nice "${deps_cc[@]}" "${deps_cflags[@]}" "${flags[@]}" -c "${@:1:half}" >>"$log" 2>&1) &
  first=$!
  if [ $# -gt "$half" ]; then
    (cd "$obj" && nice "${deps_cc[@]}" "${deps_cflags[@]}" "${flags[@]}" -c "${@:half+1}" >>"$log" 2>&1) || rc=1
  fi
  wait "$first" || rc=1
  return $rc
}

# archive LIBRARY OBJ: the objects in OBJ as the static library LIBRARY.
archive() {
  rm -f "$1.tmp" && "$deps_ar" rcs "$1.tmp" "$2"/*.o >>"$log" 2>&1 && mv "$1.tmp" "$1"
}

build_zlib() {
  [ -f "$prefix/lib/libz.a" ] && return
  say "building zlib"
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
  say "building libpng"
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

# FreeType with the modules a TrueType font needs (the game draws its text in .ttf files):
# its driver, the SFNT tables, the auto-hinter and the anti-aliased renderer. Compiled as its
# CMake compiles them for a release, with the zlib above (the target has no system zlib).
build_freetype() {
  [ -f "$prefix/lib/libfreetype.a" ] && return
  say "building FreeType"
  local src inc=$prefix/include/freetype2 modules
  src=$(unpack freetype) || return 1
  rm -rf "$inc" && mkdir -p "$inc" || return 1
  cp -r "$src/include/ft2build.h" "$src/include/freetype" "$inc/" || return 1
  rm -rf "$inc/freetype/internal"
  sed -e 's|/\* *\(#define FT_CONFIG_OPTION_SYSTEM_ZLIB\) *\*/|\1|' \
    "$src/include/freetype/config/ftoption.h" >"$inc/freetype/config/ftoption.h" || return 1
  if [ "$deps_ftsystem" = unix ]; then
    sed -e 's/^#undef *HAVE_UNISTD_H/#define HAVE_UNISTD_H 1/' -e 's/^#undef *HAVE_FCNTL_H/#define HAVE_FCNTL_H 1/' \
      "$src/builds/unix/ftconfig.h.in" >"$inc/freetype/config/ftconfig.h" || return 1
  fi
  modules=$inc/freetype/config/ftmodule.h
  { printf 'FT_USE_MODULE( FT_Module_Class, %s )\n' autofit_module_class
    printf 'FT_USE_MODULE( FT_Driver_ClassRec, %s )\n' tt_driver_class
    printf 'FT_USE_MODULE( FT_Module_Class, %s )\n' psnames_module_class sfnt_module_class
    printf 'FT_USE_MODULE( FT_Renderer_Class, %s )\n' ft_smooth_renderer_class; } >"$modules" ||
    return 1
  compile_c "$deps/obj/freetype" -O3 -DNDEBUG "${deps_ft_cflags[@]}" -DFT2_BUILD_LIBRARY \
    -I"$inc" -I"$src/include" -I"$prefix/include" -- \
    "$src"/src/{autofit/autofit,base/ftbase,base/ftbitmap,base/ftdebug,base/ftinit,gzip/ftgzip,psnames/psnames,sfnt/sfnt,smooth/smooth,truetype/truetype}.c \
    "$src/builds/$deps_ftsystem/ftsystem.c" || return 1
  archive "$prefix/lib/libfreetype.a" "$deps/obj/freetype"
}

# Builds the three libraries that are not there yet; on a failure prints the log's end and
# exits.
build_source_libs() {
  log=$deps/build.log
  mkdir -p "$deps"
  if [ ! -f "$prefix/lib/libz.a" ] || [ ! -f "$prefix/lib/libpng16.a" ] ||
     [ ! -f "$prefix/lib/libfreetype.a" ]; then
    : >"$log"
    fetch_sources
    if ! { build_zlib && build_libpng && build_freetype; }; then
      tail -n 40 "$log" >&2
      say "building the libraries failed (whole log: $log)"
      exit 1
    fi
  fi
}
