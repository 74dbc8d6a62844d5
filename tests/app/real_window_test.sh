#!/bin/sh
# Starts the real game in an X window (run under run_xvfb.sh), checks the
# window's title, size and place, waits for the title picture to give way to the menu and
# closes the game with Ctrl+X. The session has no message bus, as under a bare Xvfb: the game
# must not go looking for one by starting dbus-launch.
#   real_window_test.sh VORTLE OUTPUT_DIR
set -u
vortle=$1
out=$2
mkdir -p "$out"

. "$(dirname "$0")/game_env.sh"

# A dbus-launch first on PATH that notes who started it (the programs of the desktop registration
# may look for a bus their own way: only the game's own search counts).
mkdir -p "$home/bin"
# shellcheck disable=SC2016 # $PPID is the fake's to expand
printf '#!/bin/sh\necho $PPID >>"%s/dbus-launch.log"\nexit 1\n' "$home" >"$home/bin/dbus-launch"
chmod +x "$home/bin/dbus-launch"
unset DBUS_SESSION_BUS_ADDRESS
export PATH="$home/bin:$PATH"

start_game "$vortle"
echo "window $win at $X,$Y size ${WIDTH}x$HEIGHT"
[ "$WIDTH" = 600 ] && [ "$HEIGHT" = 350 ] || fail "size ${WIDTH}x$HEIGHT, expected 600x350"
screen=$(xdpyinfo | awk '/dimensions:/ { print $2 }')
sw=${screen%x*}
sh=${screen#*x}
cx=$(( (sw - WIDTH) / 2 ))
cy=$(( (sh - HEIGHT) / 2 ))
dx=$(( X - cx )); dy=$(( Y - cy ))
[ ${dx#-} -le 2 ] && [ ${dy#-} -le 2 ] || fail "not centred: at $X,$Y, centre would be $cx,$cy"

# The title picture holds for five seconds, then the main menu shows.
wait_still
import -window root "$out/title.png" || fail "screenshot failed"
wait_change "$seen"
import -window root "$out/menu.png" || fail "screenshot failed"

game=$pid
quit_game
if grep -qx "$game" "$home/dbus-launch.log" 2>/dev/null; then
    fail "the game started dbus-launch to look for a session bus"
fi
echo "PASS"
