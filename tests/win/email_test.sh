#!/bin/sh
# An e-mail turn through Simple MAPI, with a stand-in mail program's MAPI32.DLL beside the
# installed game: the Linux build makes a turn (web_turn_tests, on the headless platform), the
# installer registers .vtl files, `wine start` opens the turn in the game, the player's name is
# typed, the replay's boxes answered, a group chosen and sent with a chat message. The stand-in
# records the mail: to the next player, with the subject and the texts of the Linux build's
# "your move" mail and the turn attached at the body's last character; the Linux build then
# opens the attached turn with the move, the name and the chat in it, and plays on. Then a
# stand-in that reports a failure: the failure box, and the turn kept in unsent\ (the game names
# the file); and one that says no mail program is set up: the same, the turn offered in the
# outbox for Explorer and the mail as a mailto: link.
set -u
. "$(dirname "$0")/wine_game_env.sh"
setup=${VORTLE_WIN_SETUP:?}
stand_in=${VORTLE_STAND_IN:?}
turn_tests=$(dirname "$VORTLE_LINUX_GAME")/web_turn_tests
installed=$profile/AppData/Local/Programs/Vortle
turns=$out/turns
record=$out/record
mkdir -p "$turns/page" "$record"
name="Wine Player"
chat="From Windows"

linux_half() {
    VORTLE_WEB_TURNS=$turns "$turn_tests" --gtest_filter="WebTurnTest.$1" >"$out/$1.log" 2>&1 &&
        grep -q '^\[  PASSED  \] 1 test' "$out/$1.log" && ! grep -q SKIPPED "$out/$1.log" ||
        fail "the Linux build's $1: $(cat "$out/$1.log")"
}
windows_path() { echo "Z:$1" | tr / '\\'; }
# The game's boxes, by their captions: the e-mail play's ("QIRO Vortle Email") and a chat shown
# in the replay ("Message from ..."). Other windows come and go meanwhile (Explorer showing the
# outbox, and windows of its own), and are no box to answer.
boxes() {
    {
        xdotool search --onlyvisible --name '^QIRO Vortle Email$'
        xdotool search --onlyvisible --name '^Message from '
    } 2>/dev/null
}
box_shows() { [ -n "$(boxes)" ]; }
box_gone() { ! boxes | grep -qx "$box"; }
# The names of the windows on the screen, for a failure's message.
windows_shown() {
    xdotool search --onlyvisible --name '^' 2>/dev/null | while read -r w; do
        printf "'%s' " "$(xdotool getwindowname "$w" 2>/dev/null)"
    done
}
# Answers the next box with Enter; a box that has only just come may not take the key yet, so it
# is pressed again while the box stays. Wine makes a window its active one when the X focus
# moves to it: one that had the focus before Wine had it ready would never get the key, so from
# the second try on the focus leaves the box first.
root_window=$(printf '%d' "$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')")
answer_box() {
    wait_for "a box (windows shown: $(windows_shown))" box_shows
    box=$(boxes | head -n 1)
    tries=0
    while ! box_gone; do
        tries=$((tries + 1))
        [ $tries -le 20 ] || fail "the box does not close (windows shown: $(windows_shown))"
        [ $tries = 1 ] || xdotool windowfocus "$root_window" 2>/dev/null
        xdotool windowfocus --sync "$box" 2>/dev/null && xdotool key Return
        wait_for_quietly 2 box_gone || true
    done
}
# wait_for without failing: whether the command succeeded within the seconds given.
#   wait_for_quietly SECONDS COMMAND [ARGS...]
wait_for_quietly() {
    deadline=$(($(date +%s) + $1))
    shift
    until "$@"; do
        [ "$(date +%s)" -le $deadline ] || return 1
        sleep 0.05
    done
}
# The game's window, once the open command has started it.
find_game() {
    win=$(timeout 30 xdotool search --sync --onlyvisible --name '^QIRO Vortle PC$' | head -n 1)
    [ -n "$win" ] || fail "no game window"
    eval "$(xdotool getwindowgeometry --shell "$win")"
}
# Name, replay, move and send in the game that find_game found.
play_turn() {
    wait_for "the name entry" name_entry_shows
    xdotool windowfocus --sync "$win"
    type_text "$name"
    xdotool key Return
    # The replay shows the desktop player's chat in a box; then the turn waits for its move.
    answer_box
    while :; do
        wait_still
        [ -n "$(boxes)" ] || break
        answer_box
    done
    shot turn.png
    click 19 325                # the bottom-left piece: its group
    wait_change "$seen"
    click 470 140               # the Send picture
    wait_for "the chat dialog" dialog_shows "Chat Message"
    xdotool windowfocus --sync "$dialog"
    type_text "$chat"
    xdotool key Return
    wait_for "the chat dialog to close" dialog_gone "Chat Message"
}
game_gone() { ! xdotool search --onlyvisible --name '^QIRO Vortle PC$' >/dev/null 2>&1; }
end_game() {
    keys ctrl+x
    wait_for "the game to end" game_gone
}

linux_half DesktopMakesATurnForThePage
wine "$setup" /S || fail "the installer failed"
cp "$stand_in" "$installed/mapi32.dll"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;mapi32=n,b"
export VORTLE_MAPI_RECORD
VORTLE_MAPI_RECORD=$(windows_path "$record")

# The registered open command starts the game on the turn.
timeout 20 wine start /unix "$turns/desktop-turn.vtl" || fail "wine start did not open the turn"
find_game
play_turn
answer_box                      # "You have successfully completed your move. ..."
shot sent.png
end_game

# The mail as the stand-in got it, and the turn attached to it.
/usr/bin/python3 - "$record" "$turns/page" "$name" "$chat" <<'PY' || fail "the mail: see above"
import json, os, shutil, sys
record, page, name, chat = sys.argv[1:]
calls = [json.loads(l) for l in open(os.path.join(record, "calls.jsonl"), encoding="utf-8")]
assert [c["call"] for c in calls] == ["MAPILogon", "MAPISendMailW", "MAPILogoff"], calls
logon, send, logoff = calls
assert logon["flags"] == 1 and logon["profile"] is None and logon["password"] is None, logon
assert logon["ui"] != 0 and send["ui"] == logon["ui"], "the game's window owns the mail program's"
assert send["flags"] == 1 and send["session"] == 4242 and logoff["session"] == 4242, send
assert [(r["class"], r["name"], r["address"]) for r in send["recipients"]] == \
    [(1, "player1@example.org", None)], send["recipients"]
assert send["subject"] == "QIRO Vortle Email - It's your move :)", send["subject"]
body = send["body"]
for text in ("Are you winning??  Are you losing??  It all can change with one move.\r\n\r\n",
             "PC users: Double Click on the Vortle Turn file attachment to continue the game "
             "and make your move.\r\n\r\n",
             "choose \"Email Challenge,\" and follow the instructions."):
    assert text in body, (text, body)
assert send["fileCount"] == 1 and send["messageType"] is None and send["originator"] is False
f = send["files"][0]
assert f["name"] == "turn.vtl" and f["position"] == len(body) - 1 and f["flags"] == 0, f
shutil.copyfile(os.path.join(record, f["kept"]), os.path.join(page, "turn.vtl"))
open(os.path.join(page, "move.txt"), "w").write("1 10")
open(os.path.join(page, "name.txt"), "w").write(name)
open(os.path.join(page, "chat.txt"), "w").write(chat)
PY
linux_half DesktopOpensTheTurnFromThePage

# A mail program that refuses the mail (14: an unknown recipient), in a home that has not sent
# this turn yet.
rm -rf "$appdata" "$localdata"
VORTLE_MAPI_RESULT=14 wine "$installed/vortle.exe" "$(windows_path "$turns/desktop-turn.vtl")" \
    >"$out/refused.log" 2>&1 &
find_game
play_turn
# A send that failed shows three boxes, each waited for: the failure's own words, "Your Vortle
# Email move could not be sent. ...", and "Your move has been kept in the file ...", which names
# the file kept in unsent\.
answer_failure() {
    answer_box
    answer_box
    answer_box
    kept=$(ls "$appdata/unsent/"*-turn.vtl 2>/dev/null | head -n 1)
    [ -n "$kept" ] || fail "no turn kept in unsent\\"
    grep -q "kept in .*unsent.*$(basename "$kept")" "$1" || fail "the kept turn is not named"
}
answer_failure "$out/refused.log"
end_game

# No mail program set up (2: a general failure): the same, and the browser edition's way. Wine
# hands the mailto: link to its mailer, here a stand-in xdg-email that keeps it.
rm -rf "$appdata" "$localdata"
mkdir -p "$out/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >>"%s"\n' "$out/mailto.txt" >"$out/bin/xdg-email"
chmod +x "$out/bin/xdg-email"
wine reg add 'HKCU\Software\Wine\WineBrowser' /v Mailers /d xdg-email /f >/dev/null
PATH=$out/bin:$PATH VORTLE_MAPI_RESULT=2 wine "$installed/vortle.exe" \
    "$(windows_path "$turns/desktop-turn.vtl")" >"$out/no-client.log" 2>&1 &
find_game
play_turn
# Explorer shows the outbox's folder, named by the time of the send; it is closed first, as
# Wine gives the keys to the active window, whatever has the X focus, and Explorer, once it is
# the active one, keeps the keys from the game's boxes.
explorer_shows() {
    explorer=$(xdotool search --onlyvisible --name '^[0-9]{8}-[0-9]{6}-[0-9]{6}$' 2>/dev/null |
        head -n 1) && [ -n "$explorer" ]
}
wait_for "Explorer showing the outbox (windows shown: $(windows_shown))" explorer_shows
ls "$appdata/outbox/$(xdotool getwindowname "$explorer")/turn.vtl" >/dev/null ||
    fail "Explorer does not show the outbox's turn.vtl"
"$VORTLE_XPROBE" close "$explorer"
wait_for "Explorer to close" sh -c "! xdotool search --onlyvisible --name '^[0-9]{8}-[0-9]{6}-[0-9]{6}\$' >/dev/null 2>&1"
answer_failure "$out/no-client.log"
end_game
wait_for "the mailto: link" test -s "$out/mailto.txt"
/usr/bin/python3 - "$out/mailto.txt" <<'PY' || fail "the mailto: link: $(cat "$out/mailto.txt")"
import sys, urllib.parse
link = open(sys.argv[1]).read().split("\n")[0]
assert link.startswith("mailto:player1@example.org?subject="), link
query = urllib.parse.parse_qs(urllib.parse.urlsplit(link).query)
assert query["subject"] == ["QIRO Vortle Email - It's your move :)"], query
body = query["body"][0]
assert "Are you winning??  Are you losing??" in body, body
assert body.endswith("Please attach the file turn.vtl that is shown in Explorer.\r\n"), body
PY
echo PASS
