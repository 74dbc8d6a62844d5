#!/bin/sh
# Checks an installed game from outside, the way a desktop meets it (run under
# run_xvfb.sh): the system's MIME tools know a .vtl file by the install's own
# MIME data, and the game started from the install with a throw-away home
# reaches the main menu and writes no per-user desktop entry or file types.
#   check_installed_game.sh DATA_DIR VORTLE MENU_PICTURE
# DATA_DIR is the install's share folder, VORTLE its executable, MENU_PICTURE
# the 600 x 350 main menu to wait for.
set -u
share=$1
vortle=$2
menu=$3

. "$(dirname "$0")/../app/game_env.sh"

# Only the install's data: what the MIME tools find comes from there.
export XDG_DATA_DIRS="$share"
# xdg-mime asks GLib (gio) on a GNOME desktop, a plain file(1) elsewhere.
export XDG_CURRENT_DESKTOP=GNOME
update-mime-database "$share/mime" || fail "update-mime-database failed"
printf 'This is a shortcut to run QIRO Vortle\r\n' >"$home/turn.vtl"
type=$(xdg-mime query filetype "$home/turn.vtl")
[ "$type" = application/x-vortle-email ] || fail "xdg-mime says '$type' for turn.vtl"

# Every picture, sound and the font come from the install.
start_game "$vortle"
[ "$WIDTH" = 600 ] && [ "$HEIGHT" = 350 ] || fail "size ${WIDTH}x$HEIGHT, expected 600x350"
# The title picture holds for five seconds; then the main menu is drawn.
convert "$menu" -alpha off -depth 8 -type truecolor "ppm:$home/menu.ppm" ||
    fail "cannot read $menu"
differing=
i=0
while :; do
    # Pixels further than 10% from the expected menu in some colour.
    differing=$("$xprobe" differ 600 350 "$X" "$Y" "$home/menu.ppm" 0.1) ||
        fail "cannot compare the screen with $menu"
    [ "$differing" -lt 2000 ] && break
    i=$((i + 1))
    [ $i -le 300 ] || fail "no main menu after a minute ($differing pixels differ)"
    sleep 0.2
done
echo "main menu reached ($differing pixels differ)"

# The desktop registration runs after the first frame; its version marker is the last file it
# writes.
wait_seconds=20 wait_for "the game to set up its integration" test -f "$XDG_DATA_HOME/vortle/vt_ver.dat"
for f in applications/vortle.desktop mime/packages/vortle.xml; do
    [ ! -e "$XDG_DATA_HOME/$f" ] || fail "a per-user copy of $f was written"
done

quit_game
echo PASS
