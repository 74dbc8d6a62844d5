#!/bin/sh
# The keyboard comes back to the game after its boxes, on an X server without a window
# manager (run under run_xvfb.sh, which starts a bare Xvfb): after a message box answered
# with Enter, after the board-number dialog left with Escape, and after the focus went
# elsewhere and the player clicked the window. Each time a Tab must then light the next
# item of the main menu. The pointer rests off the window whenever a key is pressed, so
# that only the keyboard's focus can take the key to the game.
#   real_focus_test.sh VORTLE OUTPUT_DIR
set -u
vortle=$1
out=$2
mkdir -p "$out"

. "$(dirname "$0")/game_env.sh"

export VORTLE_SKIP_TITLE=1
start_game "$vortle"
away() { xdotool mousemove --sync 5 5; }
away
wait_still              # the main menu

# A Tab lights the next item of the menu: the window changes in one paint.
tab_lights_an_item() {
    before=$(look) || fail "cannot read the screen"
    xdotool key Tab
    wait_diff "$before"
    wait_still
}
tab_lights_an_item
echo "the menu takes keys"

# Ctrl+I: the command line's box, then the attachment's; Enter answers each.
xdotool key ctrl+i
answer_dialog "Vortle Command Line" focus-command-line.png "key Return"
answer_dialog "Attachment" focus-attachment.png "key Return"
away
tab_lights_an_item
echo "keys after a message box"

# Ctrl+B: the board-number dialog, left with Escape.
xdotool key ctrl+b
answer_dialog "Board Number" focus-board-number.png "key Escape"
away
tab_lights_an_item
echo "keys after a dialog"

# The focus goes to the screen's root; a click on the window (on its background, right of the
# title) brings it back.
root=$(xwininfo -root | awk '/Window id:/ { print $4 }')
xdotool windowfocus "$root"
click 560 60
away
tab_lights_an_item
echo "keys after a click"

quit_game
echo PASS
