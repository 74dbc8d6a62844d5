#!/bin/sh
# A top score and an option kept across a restart of the Windows edition: a Practice board
# played out (the largest group first, wine_board_moves.exe) to a score in the top ten, the name
# typed in, and the sound switched (Ctrl+S on the options screen, kept by "Return to the Main
# Menu"); after a restart the top scores page shows the same, pixel for pixel, and the sound is
# still switched: switching it once more there gives back the first start's settings file. (The
# options screen's own pictures cannot be compared: its pieces spin.)
set -u
. "$(dirname "$0")/wine_game_env.sh"
moves=$(dirname "$vortle")/wine_board_moves.exe
# Client points of the main menu's Options and Top Scores.
options() { click 470 153; wait_change "$seen"; }
top_scores() { click 520 258; wait_change "$seen"; }
to_menu() { keys Escape; wait_change "$seen"; }

start_game wine "$vortle"
wait_still
top_scores
shot scores-empty.png
to_menu
options
shot options-default.png
keys ctrl+s
wait_change "$seen"
shot options-changed.png
same_shot options-changed.png options-default.png && fail "Ctrl+S changed nothing on the options screen"
click 300 312                   # "Return to the Main Menu", which saves the options
wait_change "$seen"
quit_game
first_line() { head -n 1 "$appdata/vortle.vsc" | tr -d '\r'; }
[ "$(first_line)" = 0 ] || fail "the sound is saved as '$(first_line)', not off"

wine "$moves" 1000 | tr -d '\r' >"$out/moves.txt"
board=$(sed -n 's/^board //p' "$out/moves.txt")
start_game wine "$vortle" --board "$board"
wait_still
# The clicks go at once: the game takes each when the one before has been played out.
sed -n 's/^move //p' "$out/moves.txt" | while read -r c r; do
    x=$((34 * c - 15)) y=$((34 * r - 15))
    click "$x" "$y"
    click $((x + 6)) $((y + 6))
done
# The top-score entry: its green congratulations and its white "Enter your name:".
score_entry_shows() {
    shows_colour 570 100 10 40 '#00ff00' 0.01 && shows_colour 230 45 20 285 '#ffffff' 0.02
}
wait_seconds=120 wait_for "the name entry" score_entry_shows
shot name-entry.png
xdotool windowfocus --sync "$win"
type_text Wyn
xdotool key Return
wait_still
to_menu
top_scores
shot scores-entered.png
same_shot scores-entered.png scores-empty.png && fail "the score is not listed"
quit_game

start_game wine "$vortle"
wait_still
top_scores
shot scores-restarted.png
same_shot scores-restarted.png scores-entered.png || fail "the top scores differ after a restart"
to_menu
options
keys ctrl+s
wait_change "$seen"
click 300 312
wait_change "$seen"
quit_game
[ "$(first_line)" = 1 ] || fail "the restarted game had not kept the sound off"
echo PASS
