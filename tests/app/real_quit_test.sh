#!/bin/sh
# A quit signal ends the real game (run under run_xvfb.sh) within 0.2 s
# wherever it is, and leaves the score and settings files as they were:
#  1. SIGTERM while the title picture is held (a five-second wait);
#  2. SIGTERM while a group spins away in a Practice game.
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
lit() {  # whether the window shows anything but black
    shot lit.png
    m=$(convert "$out/lit.png" -format '%[fx:maxima]' info:)
    awk "BEGIN { exit !($m > 0.2) }"
}
# Sends SIGTERM and checks the game is gone within 200 ms, leaving the files
# as they were kept.
term_and_check() {
    t0=$(now_ms)
    kill -TERM "$pid"
    while kill -0 "$pid" 2>/dev/null; do
        [ $(( $(now_ms) - t0 )) -le 200 ] || fail "$1: still running 200 ms after SIGTERM"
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
shot title.png
term_and_check "title hold"

# 2. A removal animation in Practice Mode.
start_game "$vortle"
wait_for "the start-up files" files_exist
wait_for "the title picture" lit
shot title.png
changed() { shot now.png; ! cmp -s "$out/$1" "$out/now.png"; }
wait_for "the main menu" changed title.png
cx=$((X + 1)); cy=$((Y + 1))
click() { xdotool mousemove $((cx + $1)) $((cy + $2)) click 1; }
cell() {  # the picture of the bottom-left cell
    import -window "$win" -crop 32x32+2+308 +repage "$out/$1" 2>/dev/null
}
settled() {  # the cell shows a piece, the same twice in a row, other than $1
    cell a.png; cell b.png
    m=$(convert "$out/a.png" -format '%[fx:maxima]' info:)
    awk "BEGIN { exit !($m > 0.2) }" && cmp -s "$out/a.png" "$out/b.png" &&
        ! cmp -s "$out/a.png" "$out/$1"
}
shot menu.png
click 370 220                       # the Practice region
wait_for "the Practice board" changed menu.png
convert -size 32x32 xc:black "$out/empty.png"
wait_for "the dealt board" settled empty.png
cell dealt.png
click 18 324                        # select the bottom-left group
wait_for "the selected group" settled dealt.png
keep_files
click 18 324                        # and take it: it starts spinning away
term_and_check "removal animation"
echo PASS
