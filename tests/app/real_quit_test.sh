#!/bin/sh
# A quit signal ends the real game (run under run_xvfb.sh) at once wherever it
# is, and leaves the score and settings files as they were:
#  1. SIGTERM while the title picture is held (a five-second wait): the game is
#     gone within 2 s;
#  2. SIGTERM while a group spins away in a Practice game: the game ends in the
#     middle of the move, before the save of the kept game that follows the
#     animation (about a quarter of a second, too short to time on a busy
#     machine: there a thread of the game at a low priority, which has to end
#     itself, waits a while for its turn).
# The time each took is printed (8 to 16 ms on an idle machine).
#   real_quit_test.sh VORTLE OUTPUT_DIR
set -u
vortle=$1
out=$2
mkdir -p "$out"

. "$(dirname "$0")/game_env.sh"

data="$XDG_DATA_HOME/vortle"
shot() { import -window "$win" "$out/$1" 2>/dev/null; }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
wait_seconds=10  # for wait_for
files_exist() { [ -s "$data/qv_ts.vsc" ] && [ -s "$data/vortle.vsc" ]; }
keep_files() { cp "$data/qv_ts.vsc" "$out/scores.kept"; cp "$data/vortle.vsc" "$out/settings.kept"; }
# Whether a look (as look prints it) has a value brighter than 0.2 of the brightest.
bright() { [ "${1#* }" -gt 51 ]; }
lit() {  # whether the window shows anything but black
    now=$(look) || fail "cannot read the screen"
    bright "$now"
}
# Sends SIGTERM and checks the game is gone within 2 s, leaving the files as
# they were kept.
term_and_check() {
    t0=$(now_ms)
    kill -TERM "$pid"
    while kill -0 "$pid" 2>/dev/null; do
        [ $(( $(now_ms) - t0 )) -le 2000 ] || fail "$1: still running 2 s after SIGTERM"
        sleep 0.005
    done
    elapsed=$(( $(now_ms) - t0 ))
    wait "$pid" 2>/dev/null
    pid=
    echo "$1: gone after $elapsed ms"
    cmp -s "$data/qv_ts.vsc" "$out/scores.kept" || fail "$1: the scores file changed"
    cmp -s "$data/vortle.vsc" "$out/settings.kept" || fail "$1: the settings file changed"
    ls -A "$data" | grep -q '^\.' && fail "$1: a half-written file was left in $data"
    return 0
}

# 1. The title hold: the window shows the title picture, and five seconds
# pass before the menu replaces it.
start_game "$vortle"
wait_for "the start-up files" files_exist
keep_files
wait_for "the title picture" lit
# The desktop registration of a first start runs in the background once the title shows; its
# version marker is the last file it writes. A signal during one of its saves waits for that save.
wait_for "the desktop registration" test -f "$data/vt_ver.dat"
shot title.png
term_and_check "title hold"

# 2. A removal animation in Practice Mode.
start_game "$vortle"
wait_for "the start-up files" files_exist
wait_for "the title picture" lit
title=$(look) || fail "cannot read the screen"
shot title.png
changed() {  # whether the window looks other than $1
    now=$(look) || fail "cannot read the screen"
    [ "$now" != "$1" ]
}
wait_for "the main menu" changed "$title"
cx=$((X + 1)); cy=$((Y + 1))
click() { xdotool mousemove $((cx + $1)) $((cy + $2)) click 1; }
cell() { look 32 32 2 308; }        # the bottom-left cell
settled() {  # the cell shows a bright piece, the same twice in a row, other than the look $1
    a=$(cell) && b=$(cell) || fail "cannot read the screen"
    bright "$a" && [ "$a" = "$b" ] && [ "$a" != "$1" ]
}
menu=$(look) || fail "cannot read the screen"
shot menu.png
click 370 220                       # the Practice region
wait_for "the Practice board" changed "$menu"
# An empty (black) cell is never bright: no look to differ from yet.
wait_for "the dealt board" settled ""
dealt=$(cell) || fail "cannot read the screen"
shot dealt.png
click 18 324                        # select the bottom-left group
wait_for "the selected group" settled "$dealt"
keep_files
cp "$data/kept_game.dat" "$out/kept-game.kept" || fail "the dealt game was not kept"
click 18 324                        # and take it: it starts spinning away
term_and_check "removal animation"
cmp -s "$data/kept_game.dat" "$out/kept-game.kept" ||
    fail "removal animation: the game ended only after the move (its kept game was saved)"
echo PASS
