#!/bin/sh
# A Versus game on Windows against a computer: the main menu's Versus, seats 3 and 4 taken out
# on the player-type screen (a human in seat 1 against the computer of seat 2), Start Game; then
# two rounds, each a group removed by two clicks and the computer's answer: the pointer glides
# with seat 2's blue cursor to the computer's group, which goes, and once the computer is done
# the pointer's next move shows seat 1's orange cursor again (the game hands the turn back). The
# board and the score panel change in every round; Escape leaves the game for the main menu.
set -u
. "$(dirname "$0")/wine_game_env.sh"
# Whether the X cursor is seat 1's (orange, picture 143) or seat 2's (blue, 144).
cursor_is() {
    [ "$(/usr/bin/python3 "$(dirname "$0")/cursor_picture.py" "$(dirname "$vortle")/resources" \
        143 144)" = "$1" ]
}
# Whether, after a small move of the pointer, the cursor is seat 1's: the move reaches the game
# only once the computer's turn is over, and the game then shows the current seat's cursor.
turn_back() {
    xdotool mousemove_relative -- 1 0 mousemove_relative -- -1 0
    cursor_is 143
}
# Cell (c, r) of the field: its centre in client pixels.
cell_x() { echo $((34 * $1 - 15)); }
cell_y() { echo $((34 * $1 - 15)); }
field() { part 340 340 2 2; }
panel() { part 254 346 344 2; }

# One round: the bottom-left piece's group selected and taken (the second click a few pixels
# from the first, so that it is no double click), and the computer's answer.
round() {
    board_was=$(field) panel_was=$(panel)
    click "$(cell_x 1)" "$(cell_y 10)"
    wait_change "$seen"
    to_x=$((X + 1 + $(cell_x 1) + 6)) to_y=$((Y + 1 + $(cell_y 10) - 6))
    click $(($(cell_x 1) + 6)) $(($(cell_y 10) - 6))
    wait_for "the computer's move (seat 2's blue cursor)" cursor_is 144
    wait_for "the turn back at seat 1 (its orange cursor)" turn_back
    at=$(xdotool getmouselocation | awk '{ print $1, $2 }')
    [ "$at" != "x:$to_x y:$to_y" ] || fail "the computer's pointer did not move"
    wait_still
    shot "round-$1.png"
    [ "$(field)" != "$board_was" ] || fail "round $1: the board did not change"
    [ "$(panel)" != "$panel_was" ] || fail "round $1: the panel did not change"
}

start_game wine "$vortle"
wait_still                      # the main menu
click 145 170                   # Versus
wait_change "$seen"
shot setup.png
click 523 137                   # seat 3's crossed-out 3P: seats 3 and 4 out of play
wait_change "$seen"
shot setup-two-players.png
click 150 325                   # Start Game
wait_change "$seen"
shot dealt.png
cursor_is 143 || fail "the game does not start with seat 1's cursor"
round 1
round 2
keys Escape
wait_change "$seen"
shot menu-after.png
quit_game
echo PASS
