#!/bin/sh
# Checks the files of an installed game under a prefix (an install or an
# unpacked package): the executable, its pictures, sounds and font, and its
# place on the desktop.
#   check_install_tree.sh PREFIX
set -u
p=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

[ -x "$p/bin/vortle" ] || fail "no executable bin/vortle"
# The mail module, loaded when the first mail is built or sent: the game itself starts without
# libcurl and GMime.
kit="$p/lib/vortle/modules/libvortle_mailkit.so"
[ -s "$kit" ] || fail "no mail module lib/vortle/modules/libvortle_mailkit.so"
objdump -T "$kit" | grep -q ' vortle_mailkit$' || fail "the mail module has no entry point"
needed=$(objdump -p "$p/bin/vortle" | awk '$1 == "NEEDED" { print $2 }')
case $needed in *libcurl* | *libgmime*) fail "the game links the mail libraries itself" ;; esac
r="$p/share/vortle/resources"
for f in 215.png start.wav exit.wav combo7b.wav; do
    [ -s "$r/$f" ] || fail "resources: no $f"
done
# The two faces: each a file, or a link that leads to one.
for f in vortle.ttf times.ttf; do
    [ -r "$r/$f" ] && [ -s "$r/$f" ] || fail "resources: $f unreadable"
done
for f in applications/vortle.desktop mime/packages/vortle.xml metainfo/vortle.metainfo.xml \
         man/man6/vortle.6.gz; do
    [ -s "$p/share/$f" ] || fail "no share/$f"
done
for n in 16 32 48 64 128 256; do
    icon="$p/share/icons/hicolor/${n}x$n/apps/vortle.png"
    size=$(identify -format '%wx%h' "$icon") || fail "no ${n}x$n icon"
    [ "$size" = "${n}x$n" ] || fail "the ${n}x$n icon is $size"
done
# The 32 x 32 icon is the game's own icon picture.
cmp -s "$r/215.png" "$p/share/icons/hicolor/32x32/apps/vortle.png" ||
    fail "the 32x32 icon is not picture 215"
grep -q '<glob pattern="\*\.vtl"/>' "$p/share/mime/packages/vortle.xml" || fail "no *.vtl glob"
grep -q '^Exec=vortle %f$' "$p/share/applications/vortle.desktop" || fail "Exec line"
zcat "$p/share/man/man6/vortle.6.gz" | grep -q '^\.TH VORTLE 6' || fail "man page header"
exit 0
