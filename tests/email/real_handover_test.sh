#!/bin/sh
# An e-mail game handed over between two real game processes (run under run_xvfb.sh), through
# the tests' mail server on 127.0.0.1. Each player has a home of his own whose vortle.toml
# names that server.
#  1. Alice's game creates a game of two humans on the set-up screen (mouse and keyboard) and
#     says it has started; the invitation reaches both players and the "your move" mail the
#     first to move.
#  2. The player to move opens the mailed turn.vtl (its path on the command line): the name
#     entry shows, he types his name (with a letter beyond ASCII), selects a group, clicks the send picture, answers the chat
#     question, and is told the move was sent; the "your move" mail reaches the other player
#     with a changed game file.
#  3. The other player does the same with that file, and sees the first player's chat message
#     before his move is replayed. With two moves made, his "your move" mail is no longer the
#     opening one.
#   real_handover_test.sh VORTLE OUTPUT_DIR
set -u
vortle=$1
out=$2
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$out"

. "$here/../app/game_env.sh"
export VORTLE_SKIP_TITLE=1
# The names and chat messages hold letters beyond ASCII: xdotool types them as UTF-8.
export LC_ALL=C.UTF-8
alice=alice@vortle.example
bob=bob@vortle.example

# ---- The mail server: every message lands in $mail as NNNN.eml beside NNNN.json.
mail=$home/mail
mkdir -p "$mail"
/usr/bin/python3 "$here/smtp_sink.py" "$mail" >"$home/sink.out" 2>"$home/sink.err" &
also_stop=$!
wait_for "the mail server to listen" grep -q '^PORT ' "$home/sink.out"
port=$(awk '/^PORT / { print $2 }' "$home/sink.out")

# Each player's home, with the mail server in its vortle.toml.
for player in alice bob; do
    mkdir -p "$home/$player/config/vortle" "$home/$player/data" "$home/$player/run"
    chmod 700 "$home/$player/run"
    printf '[mail]\ntransport = "smtp"\nsmtp_url = "smtp://127.0.0.1:%s"\nfrom = "%s@vortle.example"\n' \
        "$port" "$player" >"$home/$player/config/vortle/vortle.toml"
done
# The game processes started next run in the player's home.
home_of() {
    export HOME="$home/$1" XDG_CONFIG_HOME="$home/$1/config" XDG_DATA_HOME="$home/$1/data" \
        XDG_RUNTIME_DIR="$home/$1/run"
}

mail_count() { find "$mail" -name '*.eml' | wc -l; }
mails_beyond() { [ "$(mail_count)" -gt "$1" ]; }
# Mail number N (1, 2, ...) as "<recipients>|<subject>|<turn.vtl attachments>|<body>", where body
# is "opening" for the first turns' text and "other" for another; the attachment, when there is
# one, is saved as FILE.
#   read_mail N [FILE]
read_mail() {
    /usr/bin/python3 - "$mail/$(printf %04d "$1")" "${2:-}" <<'EOF'
import email, json, sys
base, save = sys.argv[1], sys.argv[2]
with open(base + ".eml", "rb") as f:
    message = email.message_from_binary_file(f)
with open(base + ".json") as f:
    envelope = json.load(f)
games = [p for p in message.walk() if p.get_filename() == "turn.vtl"]
if games and save:
    with open(save, "wb") as f:
        f.write(games[0].get_payload(decode=True))
text = next(p for p in message.walk() if p.get_content_type() == "text/plain")
text = text.get_payload(decode=True).decode()
body = "opening" if text.startswith("An email game of QIRO Vortle has begun") else "other"
print("%s|%s|%d|%s" % (" ".join(sorted(envelope["rcpt_tos"])), message["Subject"], len(games), body))
EOF
}

# A turn file that went out by mail is deleted, and none was kept as unsent.
sent_off() {
    [ ! -e "$home/$1/run/vortle/email.vtl" ] || fail "$1's turn file is still there"
    [ ! -e "$home/$1/data/vortle/unsent" ] || fail "$1 has unsent turns"
}

# ---- 1. Alice creates the game.
home_of alice
start_game "$vortle"
wait_still                # the main menu
shot menu.png
click 68 258              # Vortle Email
wait_for "the set-up screen's orange title" shows_colour 535 74 30 1 '#ff8000' 0.1
wait_still
shot setup.png
click 360 92              # two humans
click 360 132             # no computer
# An address: click its label, wait for the typing prompt to finish, type it, press Enter.
enter_address() {
    field=$(part 345 30 220 "$2") || fail "cannot read the screen"
    click 100 $(($2 + 15))
    wait_for "the typing prompt of address $1" part_differs 345 30 220 "$2" "$field"
    wait_still 345 30 $((220 + 1)) $(($2 + 1))
    prompt=$seen
    xdotool type --delay 40 "$1"
    wait_for "address $1 to show" part_differs 345 30 220 "$2" "$prompt"
    xdotool key Return
}
enter_address "$alice" 155
enter_address "$bob" 190
wait_still
shot setup-filled.png
click 122 317             # Start Game
answer_dialog "QIRO Vortle Email" game-started.png "key Return"
wait_for "the invitation and the first turn" mails_beyond 1
quit_game
sent_off alice

invitation=$(read_mail 1)
echo "mail 1: $invitation"
case $invitation in
    "$alice $bob|New QIRO Vortle Email Game|0|other") ;;
    *) fail "the invitation went wrong: $invitation" ;;
esac
[ "$(mail_count)" = 2 ] || fail "$(mail_count) mails after the game was created, not 2"
turn=$(read_mail 2 "$home/turn-2.vtl")
echo "mail 2: $turn"
case $turn in
    "$alice|QIRO Vortle Email - It's your move :)|1|opening") first=alice second=bob ;;
    "$bob|QIRO Vortle Email - It's your move :)|1|opening") first=bob second=alice ;;
    *) fail "the first turn went wrong: $turn" ;;
esac

# ---- 2. and 3. A turn: the player opens the game file of mail $2 and moves; the "your move" mail
# must reach the other player with a changed game file and the body given. When the other player
# has moved before, his chat message shows first.
#   play_turn PLAYER MAIL OTHER BODY [CHAT-FROM]
play_turn() {
    player=$1
    mailed=$2
    other=$3
    body=$4
    chat_from=${5:-}
    game=$home/turn-$mailed.vtl
    home_of "$player"
    start_game "$vortle" "$game"
    wait_for "$player's name entry" name_entry_shows
    wait_still
    shot "$player-name-entry.png"
    name=$(part 300 45 250 285) || fail "cannot read the screen"
    xdotool mousemove --sync $((X + 300)) $((Y + 100))
    xdotool type --delay 40 "${player}é"
    wait_for "$player's name to show" part_differs 300 45 250 285 "$name"
    shot "$player-name-typed.png"
    xdotool key Return

    # The other player's chat message comes before his move is replayed.
    if [ -n "$chat_from" ]; then
        answer_dialog "Message from $chat_from.*" "$player-chat-shown.png" "key Return"
    fi
    # The turn is ready when a click on the bottom-left piece brings up the send picture, a dark
    # green button.
    tries=0
    until shows_colour 94 36 424 121 '#185620' 0.3; do
        tries=$((tries + 1))
        [ $tries -le 300 ] || fail "$player: no send picture after a click on a piece"
        click 18 324
        sleep 0.3
    done
    wait_still
    shot "$player-selected.png"
    sent=$(mail_count)
    click 471 139         # the send picture
    answer_dialog "Chat Message" "$player-chat.png" "type --delay 40 'Grüße von $player'" "key Return"
    answer_dialog "QIRO Vortle Email" "$player-move-sent.png" "key Return"
    wait_for "$player's move by mail" mails_beyond "$sent"
    shot "$player-after.png"
    quit_game
    sent_off "$player"

    [ "$(mail_count)" = $((sent + 1)) ] || fail "$player's move sent $(($(mail_count) - sent)) mails"
    moved=$(read_mail $((sent + 1)) "$home/turn-$((sent + 1)).vtl")
    echo "mail $((sent + 1)): $moved"
    [ "$moved" = "$other|QIRO Vortle Email - It's your move :)|1|$body" ] ||
        fail "$player's move went wrong: $moved"
    cmp -s "$game" "$home/turn-$((sent + 1)).vtl" && fail "$player's move left the game file as it was"
    last=$((sent + 1))
}

address() { if [ "$1" = alice ]; then echo "$alice"; else echo "$bob"; fi; }
play_turn $first 2 "$(address $second)" opening
play_turn $second "$last" "$(address $first)" other $first
echo "PASS"
