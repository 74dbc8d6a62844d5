#!/bin/sh
# A Practice game on Windows dealt from a board number typed into the Ctrl+B dialog, a group
# removed by two clicks and one by the keys (the arrow, then Space twice): the board and the
# panel pixel for pixel as the Linux build shows the same game after the same moves, started with
# --board, the score line too (up to the border). Then the box of Ctrl+I answered with Enter, and
# the board still there behind it. The Linux build plays first: a Ctrl+key reaches
# Wine as well after an SDL window has been on the same X server.
set -u
. "$(dirname "$0")/wine_game_env.sh"
board=4242
# Cell (c, r) of the field: its centre in client pixels.
cell_x() { echo $((34 * $1 - 15)); }
cell_y() { echo $((34 * $1 - 15)); }
# Removes the group of cell (c, r) with two clicks, the second a few pixels from the first so
# that it is no double click; then the group under the keyboard's frame, one column to the right
# of where the frame starts (the bottom-left piece).
play_moves() {
    click "$(cell_x 3)" "$(cell_y 9)"
    wait_change "$seen"
    click $(($(cell_x 3) + 6)) $(($(cell_y 9) + 6))
    wait_change "$seen"
    $1 Right
    wait_change "$seen"
    $1 space
    wait_change "$seen"
    $1 space
    wait_change "$seen"
    # A mouse move hides the keyboard's frame, as a command does.
    xdotool mousemove --sync $((X + 471)) $((Y + 121))
    wait_change "$seen"
}
linux_keys() { xdotool key --window "$win" "$@"; }

start_linux_game --board "$board"
wait_still
play_moves linux_keys
shot linux-played.png
quit_linux_game

start_game wine "$vortle"
wait_still
shot menu.png
keys ctrl+b
wait_for "the dialog \"Board Number\"" dialog_shows "Board Number"
xdotool windowfocus --sync "$dialog"
type_text "$board"
xdotool key Return
wait_for "the dialog to close" dialog_gone "Board Number"
wait_change "$seen"
shot dealt.png
play_moves keys
shot played.png
# Ctrl+I: the command line, the attachment found in it and the board's number in a box answered
# with Enter.
keys ctrl+i
wait_for "the box \"Vortle Command Line\"" dialog_shows "Vortle Command Line"
xdotool windowfocus --sync "$dialog"
xdotool key Return
wait_for "the box to close" dialog_gone "Vortle Command Line"
wait_still
shot after-boxes.png
same_part 340 340 2 2 after-boxes.png played.png || fail "the board changed behind the box"
quit_game

same_part 344 348 0 0 played.png linux-played.png || fail "the board does not look as on Linux"
same_part 254 316 344 0 played.png linux-played.png || fail "the panel does not look as on Linux"
same_part 220 20 378 318 played.png linux-played.png || fail "the score line does not look as on Linux"
echo PASS
