#!/bin/sh
# The Windows edition's title, then its main menu, pixel for pixel as the Linux build shows them.
set -u
. "$(dirname "$0")/wine_game_env.sh"
# Both with the five seconds of the title.
unset VORTLE_SKIP_TITLE

start_linux_game
wait_still
shot linux-title.png
wait_change "$seen"
shot linux-menu.png
quit_linux_game

start_game wine "$vortle"
[ "$WIDTH" = 600 ] && [ "$HEIGHT" = 350 ] || fail "the window is $WIDTH x $HEIGHT"
wait_still
shot title.png
wait_change "$seen"
shot menu.png
same_shot title.png linux-title.png || fail "the title differs from the Linux build's"
same_shot menu.png linux-menu.png || fail "the main menu differs from the Linux build's"
quit_game
echo PASS
