#!/bin/sh
# A Practice move in the real game (run under run_xvfb.sh): with the title
# hold skipped, click the Practice region, click one piece twice, and check that the
# score line changed on screen.
#   real_practice_test.sh VORTLE OUTPUT_DIR
set -u
vortle=$1
out=$2
mkdir -p "$out"

. "$(dirname "$0")/game_env.sh"

export VORTLE_SKIP_TITLE=1
start_game "$vortle"
# Client point (x, y) on the screen: inside the one-pixel border.
cx=$((X + 1)); cy=$((Y + 1))
panel() {  # the score lines of the panel, as a picture
    import -window root -crop "232x66+$((cx + 378))+$((cy + 272))" +repage "$out/$1"
}

wait_still              # the main menu
click 370 220           # the Practice region
wait_change "$seen"     # the board is dealt
import -window root -crop "600x350+$X+$Y" +repage "$out/practice-before.png"
panel panel-before.png
click 18 324            # the bottom-left piece: select its group
wait_change "$seen"
sleep 0.6               # apart from the first click, so that it is no double click
click 18 324            # and remove it
wait_change "$seen"
import -window root -crop "600x350+$X+$Y" +repage "$out/practice-after.png"
panel panel-after.png

before=$(identify -format '%#' "$out/panel-before.png")
after=$(identify -format '%#' "$out/panel-after.png")
[ "$before" != "$after" ] || fail "the score lines did not change"
# The score line is drawn in orange: some bright pixels must be there.
lit=$(convert "$out/panel-after.png" -crop 232x20+0+46 +repage -threshold 30% -format '%[fx:mean]' info:)
awk "BEGIN { exit !($lit > 0.01) }" || fail "no score line drawn ($lit)"

quit_game
echo PASS
