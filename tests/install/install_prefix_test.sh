#!/bin/sh
# Installs the build into a temporary prefix, checks what it holds, moves the
# prefix elsewhere (into a folder with a blank in its name) and checks the
# moved game as a desktop meets it.
#   install_prefix_test.sh BUILD_DIR VERSION MENU_PICTURE
set -u
build=$1
version=$2
menu=$3
here=$(cd "$(dirname "$0")" && pwd)

# A throw-away home (removed at exit) for the tools, and `fail`.
. "$here/../app/game_env.sh"
tmp=$home

cmake --install "$build" --prefix "$tmp/prefix" >"$tmp/install.log" 2>&1 ||
    { cat "$tmp/install.log" >&2; fail "cmake --install failed"; }
"$here/check_install_tree.sh" "$tmp/prefix" || exit 1

# A moved prefix still works: the game finds its data relative to itself.
mv "$tmp/prefix" "$tmp/moved prefix"
p="$tmp/moved prefix"
out=$("$p/bin/vortle" --version) || fail "--version failed"
[ "$out" = "vortle $version" ] || fail "--version printed '$out'"
"$p/bin/vortle" --help | grep -q '^Usage: vortle \[GAME-FILE\]$' || fail "--help printed no usage"

"$here/../platform/run_xvfb.sh" "$here/check_installed_game.sh" "$p/share" "$p/bin/vortle" "$menu"
