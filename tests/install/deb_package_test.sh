#!/bin/sh
# Builds the Debian package once, checks its control data and file list,
# unpacks it with dpkg-deb -x and checks the unpacked game as a desktop meets
# it. The package stays in OUTPUT_DIR for a look.
#   deb_package_test.sh BUILD_DIR OUTPUT_DIR MENU_PICTURE
set -u
build=$1
out=$2
menu=$3
here=$(cd "$(dirname "$0")" && pwd)

# A throw-away home (removed at exit) for the tools, and `fail`.
. "$here/../app/game_env.sh"
tmp=$home

rm -rf "$out" && mkdir -p "$out"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$tmp/cpack.log" 2>&1 ||
    { cat "$tmp/cpack.log" >&2; fail "cpack failed"; }
rm -rf "$out/_CPack_Packages"
set -- "$out"/vortle_*.deb
[ $# = 1 ] && [ -f "$1" ] || fail "cpack made no single vortle_*.deb"
deb=$1
echo "package: $deb"

[ "$(dpkg-deb -f "$deb" Package)" = vortle ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# Whether Depends names a package (with or without a version).
has() { printf '%s\n' "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -Fqx "$1"; }
for pkg in fonts-liberation2 fonts-comfortaa; do
    has "$pkg" || fail "Depends lacks $pkg"
done

# Nothing but the game's own folders, and no maintainer scripts: the MIME and
# desktop databases are refreshed by the triggers of shared-mime-info and
# desktop-file-utils.
dpkg-deb -c "$deb" | awk '{ print $6 }' >"$tmp/files"
allowed='^\./usr/(bin/(vortle)?|lib/(vortle/(modules/(libvortle_mailkit\.so)?)?)?|share/((applications|icons|man|metainfo|mime|vortle)/.*)?)?$'
stray=$(grep -Ev "$allowed" "$tmp/files")
[ -z "$stray" ] || fail "unexpected files in the package: $stray"
dpkg-deb -e "$deb" "$tmp/control"
scripts=$(ls "$tmp/control" | grep -Ev '^(control|md5sums)$')
[ -z "$scripts" ] || fail "maintainer files in the package: $scripts"

# What refreshes the databases instead: file triggers of the installed tools.
for t in shared-mime-info:/usr/share/mime/packages desktop-file-utils:/usr/share/applications \
         hicolor-icon-theme:/usr/share/icons/hicolor; do
    grep -qx "interest-noawait ${t#*:}" "/var/lib/dpkg/info/${t%%:*}.triggers" ||
        fail "${t%%:*} declares no file trigger for ${t#*:}"
done

dpkg-deb -x "$deb" "$tmp/root"
"$here/check_install_tree.sh" "$tmp/root/usr" || exit 1

# Every library the game and its mail module link, and the library it opens later (sound with
# the first sound), comes from a package named in Depends. One dpkg -S looks up them all: each call reads
# every installed package's file list.
libs=$(objdump -p "$tmp/root/usr/bin/vortle" "$tmp/root/usr/lib/vortle/modules/libvortle_mailkit.so" |
    awk '$1 == "NEEDED" { print $2 }' | sort -u)
[ -n "$libs" ] || fail "the game links no shared library"
libs="$libs libSDL2_mixer-2.0.so.0"
set -f  # the patterns are dpkg's, not the shell's
# shellcheck disable=SC2046 # one pattern per library
dpkg -S $(printf '*/%s\n' $libs) 2>/dev/null | grep -v '^diversion' >"$tmp/owners"
set +f
for lib in $libs; do
    found=
    owners=$(awk -v lib="$lib" '{ n = split($NF, p, "/"); if (p[n] == lib) print }' "$tmp/owners")
    for pkg in $(printf '%s\n' "$owners" | cut -d: -f1 | tr ',' ' '); do
        has "$pkg" && found=$pkg
    done
    [ -n "$found" ] || fail "$lib: none of its packages is in Depends"
done

"$here/../platform/run_xvfb.sh" "$here/check_installed_game.sh" "$tmp/root/usr/share" \
    "$tmp/root/usr/bin/vortle" "$menu"
