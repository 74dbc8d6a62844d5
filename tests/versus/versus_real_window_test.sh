#!/bin/sh
# A versus game of four computers in a real X window (run under run_xvfb.sh): clicks the main
# menu's Versus region, makes seat 1 a computer on the player-type screen (the default line-up
# is a human and three computers), starts the game, watches the pointer glide from move to
# move while the computers play, and checks that the result line shows at the end.
#   versus_real_window_test.sh VORTLE OUTPUT_DIR
set -u
vortle=$1
out=$2
mkdir -p "$out"

. "$(dirname "$0")/../app/game_env.sh"
export VORTLE_SKIP_TITLE=1
start_game "$vortle"

wait_still     # the main menu
click 145 170  # Versus
wait_change "$seen"
import -window root "$out/player-setup.png" || fail "screenshot failed"
click 168 137  # seat 1's computer picture
wait_change "$seen"
import -window root "$out/player-setup-four-computers.png" || fail "screenshot failed"
click 150 325  # Start Game

# The computers play: the pointer glides from cell to cell. The game is over once the pointer
# has rested for three seconds.
positions=$home/positions
: >"$positions"
last=
still=0
i=0
while [ $still -lt 15 ]; do
    i=$((i + 1))
    [ $i -le 1500 ] || fail "the computers were still playing after five minutes"
    sleep 0.2
    at=$(xdotool getmouselocation | awk '{ print $1, $2 }')
    echo "$at" >>"$positions"
    if [ "$at" = "$last" ]; then still=$((still + 1)); else still=0; fi
    last=$at
    if [ $i = 25 ]; then import -window root "$out/versus-playing.png"; fi
done
moves=$(sort -u "$positions" | wc -l)
echo "the pointer stood at $moves different places"
[ "$moves" -ge 20 ] || fail "the pointer hardly moved: $moves places"

import -window root "$out/versus-result.png" || fail "screenshot failed"
# The result line, centred in (2,175)-(385,225), lights pixels over the cleared upper rows.
lit=$(convert "$out/versus-result.png" -crop "383x50+$((X + 1 + 2))+$((Y + 1 + 175))" +repage \
    -format '%[fx:maxima]' info:)
echo "result area brightest value $lit"
[ "$lit" != 0 ] || fail "no result line"
# Nothing moves any more: two screenshots a second apart are alike.
sleep 1
import -window root "$out/versus-result-later.png"
compare -metric AE "$out/versus-result.png" "$out/versus-result-later.png" null: 2>/dev/null ||
    fail "the screen still changes after the game"

quit_game
echo "PASS"
