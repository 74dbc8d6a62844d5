#!/bin/sh
# A whole Practice game in the real game with keys only (run under
# run_xvfb.sh): Tab through the main menu to Practice, Enter; then Space twice
# on the bottom-left piece, move after move, until the board is empty.
#   real_keys_test.sh VORTLE OUTPUT_DIR
set -u
vortle=$1
out=$2
mkdir -p "$out"

. "$(dirname "$0")/game_env.sh"

export VORTLE_SKIP_TITLE=1
start_game "$vortle"
# The keys go to the window under the pointer: rest it where both the menu
# and the Practice screen show background (right of the title, above the
# score list), off the board, and leave it there. Over the board, any motion
# event the window gets (an enter, a focus change) would move the key frame
# to the cell under the pointer, and Space would then play that cell.
xdotool mousemove --sync $((X + 1 + 560)) $((Y + 1 + 60))
wait_still              # the main menu

# The menu's items in reading order: Credits, Level Mode, Quit, Versus,
# Options, Split Screen, Practice.
xdotool key --delay 60 Tab Tab Tab Tab Tab Tab Tab
wait_still
xdotool key Return
wait_change "$seen"     # the board is dealt
import -window root -crop "600x350+$X+$Y" +repage "$out/keys-practice.png"

# The bottom-left cell (client 2,308 to 34,340) and the frame's ring around it.
cell() { look 32 32 $((1 + 2)) $((1 + 308)); }
ring() { look 36 36 1 $((1 + 306)); }
ring_before=$(ring) || fail "cannot read the screen"
xdotool key Up          # shows the frame on the bottom-left piece
wait_change "$ring_before" 36 36 1 $((1 + 306))
import -window root -crop "600x350+$X+$Y" +repage "$out/keys-frame.png"

moves=0
while :; do
    now=$(cell) || fail "cannot read the screen"
    case $now in
        *" 0") break ;;  # black: the board is empty
    esac
    [ $moves -lt 100 ] || fail "still pieces after $moves moves"
    whole=$(look) || fail "cannot read the screen"
    xdotool key space
    wait_change "$whole"  # the group lights up
    xdotool key space
    wait_change "$seen"   # and goes
    moves=$((moves + 1))
done
import -window root -crop "600x350+$X+$Y" +repage "$out/keys-end.png"
echo "played $moves moves by keys"

quit_game
echo PASS
