#!/bin/sh
# Starts the real game in an X window (run under run_xvfb.sh), checks the
# window's title, size and place, takes a screenshot after the title hold and
# closes the game with Ctrl+X.
#   real_window_test.sh VORTLE OUTPUT_DIR
set -u
vortle=$1
out=$2
mkdir -p "$out"

. "$(dirname "$0")/game_env.sh"

start_game "$vortle"
echo "window $win at $X,$Y size ${WIDTH}x$HEIGHT"
[ "$WIDTH" = 600 ] && [ "$HEIGHT" = 350 ] || fail "size ${WIDTH}x$HEIGHT, expected 600x350"
screen=$(xdpyinfo | awk '/dimensions:/ { print $2 }')
sw=${screen%x*}
sh=${screen#*x}
cx=$(( (sw - WIDTH) / 2 ))
cy=$(( (sh - HEIGHT) / 2 ))
dx=$(( X - cx )); dy=$(( Y - cy ))
[ ${dx#-} -le 2 ] && [ ${dy#-} -le 2 ] || fail "not centred: at $X,$Y, centre would be $cx,$cy"

# The title picture holds for five seconds, then the main menu shows.
sleep 2
import -window root "$out/title.png" || fail "screenshot failed"
sleep 5
import -window root "$out/menu.png" || fail "screenshot failed"
# The menu differs from the title.
if cmp -s "$out/title.png" "$out/menu.png"; then fail "the title never gave way to the menu"; fi

quit_game
echo "PASS"
