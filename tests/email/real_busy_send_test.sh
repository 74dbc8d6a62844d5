#!/bin/sh
# The real window (run under run_xvfb.sh) stays live while a mail is sent to a mail server on
# 127.0.0.1 that stops answering after MAIL FROM:
#  1. "Send in Scores" on the top-scores page while the server holds the send: the window, taken
#     off the screen and put back, shows the page again (the expose is answered while the send
#     waits), and a click on "Main Menu" meanwhile is ignored; when the server goes away the
#     failure box comes, and the page is still there.
#  2. The close button during a send asks nothing: the game waits until the send has ended, then
#     quits with status 0.
#  3. SIGTERM during a send ends the game at once.
#   real_busy_send_test.sh VORTLE OUTPUT_DIR
set -u
vortle=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"

. "$here/../app/game_env.sh"
export VORTLE_SKIP_TITLE=1
wait_seconds=30  # for wait_for

looks_as() { now=$(look) && [ "$now" = "$1" ]; }
stalled() { grep -q STALLED "$home/sink.err"; }
game_gone() { ! kill -0 "$pid" 2>/dev/null; }

# A server that stops answering after MAIL FROM, named by the game's vortle.toml.
start_server() {
    mkdir -p "$home/mail"
    # Emptied here, not only by the server's redirection, which comes once its shell has forked:
    # the wait below would otherwise find the last server's port, or its STALLED.
    : >"$home/sink.out"
    : >"$home/sink.err"
    /usr/bin/python3 "$here/smtp_sink.py" --stall mail "$home/mail" >"$home/sink.out" \
        2>"$home/sink.err" &
    server=$!
    also_stop=$server
    wait_for "the mail server to listen" grep -q '^PORT ' "$home/sink.out"
    port=$(awk '/^PORT / { print $2 }' "$home/sink.out")
    mkdir -p "$XDG_CONFIG_HOME/vortle"
    printf '[mail]\ntransport = "smtp"\nsmtp_url = "smtp://127.0.0.1:%s"\nfrom = "me@vortle.example"\n' \
        "$port" >"$XDG_CONFIG_HOME/vortle/vortle.toml"
}
stop_server() {
    kill "$server"
    wait "$server" 2>/dev/null
    also_stop=
}
# Starts the game, opens the top-scores page and clicks "Send in Scores"; returns when the server
# holds the send.
send_scores() {
    start_game "$vortle"
    wait_still
    menu=$seen
    click 520 258          # Top Scores
    wait_change "$menu"
    click 537 75           # Send in Scores
    wait_for "the server to hold the send" stalled
}

# ---- 1. The window repaints and ignores the player while the send waits.
start_server
send_scores
wait_still
page=$seen
shot sending.png
xdotool windowunmap --sync "$win"
xdotool windowmap --sync "$win"
wait_for "the page to show again while the send waits" looks_as "$page"
shot sending-exposed.png
dialog_gone "QIRO Vortle High Scores" || fail "the send ended before the server let it go"
stalled || fail "the server no longer holds the send"
click 537 300          # Main Menu: ignored while the send goes on
stop_server
wait_for "the failure box" dialog_shows "QIRO Vortle High Scores"
import -window root "$out/failure.png"
eval "$(xdotool getwindowgeometry --shell "$dialog" | sed 's/^/D/')"
xdotool mousemove --sync $((DX + DWIDTH / 2)) $((DY + DHEIGHT / 2))
xdotool key Return
wait_for "the failure box to close" dialog_gone "QIRO Vortle High Scores"
wait_still
[ "$seen" = "$page" ] || fail "the page changed: the click during the send was not ignored"
shot after.png
quit_game

# ---- 2. The close button during a send waits for it, then quits.
start_server
send_scores
"$xprobe" close "$win" || fail "cannot ask the window to close"
# The game asks nothing and stays, live, while the send waits: it still answers an expose.
wait_still
page=$seen
xdotool windowunmap --sync "$win"
xdotool windowmap --sync "$win"
wait_for "the page to show again after the close button" looks_as "$page"
kill -0 "$pid" 2>/dev/null || fail "the game quit while the send was still waiting"
dialog_gone "QIRO Vortle High Scores" || fail "a box came while the send was waiting"
stop_server
wait_for "the game to quit once the send has ended" game_gone
wait "$pid"
rc=$?
pid=
[ $rc = 0 ] || fail "the game exited with $rc after the close button"

# ---- 3. SIGTERM during a send.
start_server
send_scores
kill -TERM "$pid"
wait_seconds=5 wait_for "the game to end on SIGTERM" game_gone
pid=
stop_server
echo "PASS"
