#!/bin/sh
# A whole Practice game in the real game with keys only (run under
# run_xvfb.sh): Tab through the main menu to Practice, Enter; Ctrl+B and a
# board number; then Space twice on the bottom-left piece, move after move,
# until the board is empty.
# Then the name for the top scores, and N for no other game.
#   real_keys_test.sh VORTLE OUTPUT_DIR
set -u
vortle=$1
out=$2
mkdir -p "$out"

. "$(dirname "$0")/game_env.sh"

# Played from its bottom-left piece, this board empties in 23 moves (the
# rules give the same count; every board number deals the same board on every
# machine).
board=133873
board_moves=23

export VORTLE_SKIP_TITLE=1
start_game "$vortle"
# The keys go to the window under the pointer: rest it where both the menu
# and the Practice screen show background (right of the title, above the
# score list), off the board.
rest_pointer() { xdotool mousemove --sync $((X + 1 + 560)) $((Y + 1 + 60)); }
rest_pointer
wait_still              # the main menu

# The menu's items in reading order: Credits, Level Mode, Quit, Versus,
# Options, Split Screen, Practice.
xdotool key --delay 60 Tab Tab Tab Tab Tab Tab Tab
wait_still
xdotool key Return
wait_change "$seen"     # a board is dealt
dealt=$seen

# Ctrl+B: the board number's box shows the number of this deal; it is
# replaced by the one typed.
xdotool key ctrl+b
answer_dialog "Board Number" keys-board-number.png \
    "key --repeat 12 BackSpace" "type $board" "key Return"
rest_pointer
wait_still
[ "$seen" != "$dealt" ] || fail "board $board was not dealt"
shot keys-practice.png

# The bottom-left cell (client 2,308 to 34,340) and the frame's ring around it.
cell() { look 32 32 $((1 + 2)) $((1 + 308)); }
ring() { look 36 36 1 $((1 + 306)); }
ring_before=$(ring) || fail "cannot read the screen"
# The frame shows where the pointer last was on the board (the box stood over
# it); nine steps left and down bring it to the bottom-left piece from
# anywhere.
xdotool key Up
xdotool key --delay 20 Left Left Left Left Left Left Left Left Left \
    Down Down Down Down Down Down Down Down Down
wait_change "$ring_before" 36 36 1 $((1 + 306))
shot keys-frame.png

# The top scores' name entry: its green congratulations and its white
# "Enter your name:".
entry_shows() {
    shows_colour 570 80 10 56 '#00ff00' 0.05 && shows_colour 230 45 20 285 '#ffffff' 0.05
}

moves=0
while [ $moves -lt $board_moves ]; do
    ! entry_shows || fail "board $board was over after $moves moves"
    here=$(cell) || fail "cannot read the screen"
    case $here in
        *" 0") fail "board $board was empty after $moves moves" ;;
    esac
    whole=$(look) || fail "cannot read the screen"
    xdotool key space
    # The group lights up in one paint. The game takes the next key after
    # it, as it takes keys that come during an animation: in their order.
    wait_diff "$whole"
    xdotool key space
    wait_change "$now"    # and goes (now: the lit group's look)
    moves=$((moves + 1))
done
echo "played $moves moves by keys"
shot keys-end.png

# The empty board's score makes the empty list: the name is typed and
# Enter puts it there.
wait_for "the name entry" entry_shows
shot keys-name-entry.png
entry=$(look) || fail "cannot read the screen"
xdotool type --delay 40 "Keys"
wait_change "$entry"
xdotool key Return
wait_change "$seen"
shot keys-top-scores.png
# No more games: N leaves for the main menu.
xdotool key n
wait_change "$seen"

quit_game
echo PASS
