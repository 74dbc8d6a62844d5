# The environment every Wine call of the Windows edition's tests runs in, sourced by
# scripts/windows-test.sh and the tests it runs. $out is the build folder (build-win).
#   WINEPREFIX  a prefix of the tests' own, made once (wine_prefix) and kept in $out/wine
#   WINEARCH    64-bit only: no wine32 is needed
#   WINEDEBUG   no fixme noise (and the wrapper stops saying that wine32 is missing)
#   WINEDLLOVERRIDES  no download prompt for Mono or Gecko; no Linux menu entries or MIME
#               types written for the prefix's shortcuts and file types
#   HOME        the prefix's Desktop, Documents and so on are links into $HOME: a home of the
#               tests' own, not the user's
export WINEPREFIX=$out/wine/prefix
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export HOME=$out/wine/home

# Makes the prefix when it is not there yet (a prefix cut short is made again).
wine_prefix() {
  if [ ! -f "$out/wine/ready" ]; then
    rm -rf "$out/wine"
    mkdir -p "$HOME"
    wineboot --init >"$out/wine-boot.log" 2>&1
    wineserver -w
    touch "$out/wine/ready"
  fi
}

# Stops the prefix's wineserver and every program still running in it.
wine_stop() {
  wineserver -k 2>/dev/null || true
}
