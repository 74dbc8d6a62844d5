#!/bin/sh
# The Windows edition on a large screen: magnified by 2 (1200 x 700), as the Linux build is
# there, and a click maps to the cell under it. A Practice board dealt by --board, one piece
# clicked at its magnified place: the window shows its group selected, pixel for pixel as the
# Linux build does after the same click on the same screen.
# Xvfb screen: 2560x1440x24
set -u
. "$(dirname "$0")/wine_game_env.sh"
board=4242
# The client point of the middle of cell (3, 9), magnified.
cell_x=$((2 * (34 * 3 - 15)))
cell_y=$((2 * (34 * 9 - 15)))
# A click at a magnified client point: inside the border, which is magnified too.
click2() {
    to_x=$((X + 2 + $1))
    to_y=$((Y + 2 + $2))
    # mousemove --sync waits for a motion, and there is none when the pointer is there already
    # (where the Linux build's window had it).
    case $(xdotool getmouselocation) in
        "x:$to_x y:$to_y "*) ;;
        *) xdotool mousemove --sync "$to_x" "$to_y" ;;
    esac
    xdotool click 1
}
# The window after the click, as the game showed it: saved as $1.
select_and_shoot() {
    wait_still
    click2 "$cell_x" "$cell_y"
    wait_change "$seen"
    import -window root -crop "1200x700+$X+$Y" +repage "$out/$1"
}

start_linux_game --board "$board"
[ "$WIDTH" = 1200 ] && [ "$HEIGHT" = 700 ] || fail "the Linux window is $WIDTH x $HEIGHT"
select_and_shoot linux-selected.png
quit_linux_game

start_game wine "$vortle" --board "$board"
[ "$WIDTH" = 1200 ] && [ "$HEIGHT" = 700 ] || fail "the window is $WIDTH x $HEIGHT, not magnified by 2"
select_and_shoot selected.png
# The clicked piece is drawn white, as every piece of the selected group.
shows_colour 20 20 $((cell_x - 9)) $((cell_y - 9)) '#ffffff' 0.5 ||
    fail "the piece under the click is not selected"
quit_game
# The board, and the panel down to its combo line (the score line's kerning differs: see
# practice_test.sh), as on Linux.
same_part 688 696 0 0 selected.png linux-selected.png || fail "the board does not look as on Linux"
same_part 508 632 688 0 selected.png linux-selected.png || fail "the panel does not look as on Linux"
echo PASS
