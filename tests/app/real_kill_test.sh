#!/bin/sh
# The game in play survives SIGKILL (run under run_xvfb.sh): the real game is killed with kill -9
# at each point of a Practice game and a Level Mode game, started again in the same home, and
# Return on its "Continue Game" box brings the game back as it stood at the last move saved:
#  1. a Practice game just dealt;
#  2. after one move;
#  3. after three more, killed while the next group spins away (that move was never made);
#  4. after an undo (U);
#  5. a Level Mode game after two moves; then Escape on the box discards the kept game.
# The board and the panel are compared pixel by pixel with what they showed before the kill.
#   real_kill_test.sh VORTLE OUTPUT_DIR
set -u
vortle=$1
out=$2
mkdir -p "$out"

. "$(dirname "$0")/game_env.sh"

export VORTLE_SKIP_TITLE=1
kept="$XDG_DATA_HOME/vortle/kept_game.dat"
seen_kept="$out/kept.seen"
rm -f "$seen_kept"

# The kept game's file, once it holds something other than what was seen last.
kept_changed() { [ -s "$kept" ] && ! cmp -s "$kept" "$seen_kept"; }
wait_kept() {
    wait_for "the kept game to be saved" kept_changed
    cp "$kept" "$seen_kept"
}
# The board and the panel's lines as a picture, to compare with after the kill.
keep_picture() {
    import -window root -crop "600x342+$((X + 1))+$((Y + 1))" +repage -depth 8 "ppm:$out/$1.ppm"
}
# How many pixels of the board and the panel differ from the picture kept as $1: the pieces of a
# diagonal that the deal animation grew are drawn a little brighter at their rims, by far less
# than one colour from another.
differs_from() { "$xprobe" differ 600 342 $((X + 1)) $((Y + 1)) "$out/$1.ppm" 0.15; }
shows_picture() {  # whether the board and the panel show the picture kept as $1
    bad=$(differs_from "$1") || fail "cannot read the screen"
    [ "$bad" = 0 ]
}
rest_pointer() {  # on the main menu's line of text, where no item lights
    xdotool mousemove --sync $((X + 1 + 300)) $((Y + 1 + 322))
}
kill_game() {
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null
    pid=
}
# Kills the game, starts it again and takes the kept game with Return; its board and panel must
# be those kept as $1.
kill_and_continue() {
    kill_game
    start_game "$vortle"
    answer_dialog "Continue Game" "$1-box.png" "key Return"
    wait_still
    shot "$1-continued.png"
    bad=$(differs_from "$1") || fail "cannot read the screen"
    [ "$bad" = 0 ] || fail "$1: $bad pixels differ from the game before the kill"
    echo "$1: continued as it stood"
}
take_bottom_left() {  # the group of the bottom-left piece: select it, then take it
    click 18 324
    wait_change "$seen"
    sleep 0.6  # apart from the first click, so that it is no double click
    click 18 324
}

start_game "$vortle"
rest_pointer
wait_still
keep_picture menu
click 370 220            # Practice
wait_change "$seen"
wait_kept
keep_picture dealt
kill_and_continue dealt

take_bottom_left
wait_change "$seen"
wait_kept
keep_picture one-move
kill_and_continue one-move

for i in 1 2 3; do
    take_bottom_left
    wait_change "$seen"
    wait_kept
done
keep_picture four-moves
click 18 324
wait_change "$seen"
sleep 0.6
click 18 324             # the fifth group starts to spin away: killed meanwhile
kill_and_continue four-moves
cmp -s "$kept" "$seen_kept" || fail "the move cut short was saved"

xdotool key --window "$win" u
wait_change "$seen"
wait_kept
keep_picture undo
kill_and_continue undo

xdotool key --window "$win" Escape
wait_for "the kept game to go" test ! -e "$kept"
rm -f "$seen_kept"
rest_pointer
wait_for "the main menu" shows_picture menu
click 50 120             # Level Mode
wait_change "$seen"
wait_kept
take_bottom_left
wait_change "$seen"
wait_kept
take_bottom_left
wait_change "$seen"
wait_kept
keep_picture level
kill_and_continue level

kill_game
start_game "$vortle"
answer_dialog "Continue Game" declined-box.png "key Escape"
wait_for "the kept game to go" test ! -e "$kept"
rest_pointer
wait_for "the main menu" shows_picture menu
quit_game
echo PASS
