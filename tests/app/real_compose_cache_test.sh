#!/bin/sh
# The table of compose sequences that Xlib parses when the game opens its input method is kept in
# the game's cache folder: the first start on a display makes the folder, the second writes the
# table there, the third reads it and writes nothing. Xlib keeps no cache for the superuser, so
# the game runs as "nobody" (skipped where this script cannot switch users). A game whose user
# keeps a cache of their own (~/.compose-cache) leaves it to them.
#   real_compose_cache_test.sh VORTLE OUTPUT_DIR
set -u
vortle=$1

. "$(dirname "$0")/game_env.sh"

if [ "$(id -u)" != 0 ] || ! command -v setpriv >/dev/null; then
    echo "SKIP: needs root and setpriv to start the game as another user"
    exit 0
fi
# The game must be reachable by that user.
setpriv --reuid=65534 --regid=65534 --clear-groups test -x "$vortle" ||
    { echo "SKIP: the game is not executable by uid 65534"; exit 0; }
chown -R 65534:65534 "$home"
cache="$home/.cache/vortle/compose"

# One start as nobody until its first frame, then ended. The report of the start before goes
# first: the new game's redirection empties it only once its shell has forked, and a wait that
# found the old line would end the game before SDL has opened the input method.
start_as_nobody() {
    rm -f "$home/report"
    setpriv --reuid=65534 --regid=65534 --clear-groups env VORTLE_STARTUP_REPORT=1 "$vortle" \
        >"$home/report" 2>"$home/err" &
    pid=$!
    wait_seconds=30 wait_for "the first frame" grep -qs '^vortle-startup ' "$home/report"
    # The desktop registration of the first start has ended once its version marker is written.
    wait_seconds=30 wait_for "the desktop registration" test -e "$home/data/vortle/vt_ver.dat"
    kill "$pid"
    wait "$pid" 2>/dev/null
    pid=
}

start_as_nobody
[ -d "$cache" ] || fail "the first start made no cache folder"
[ "$(stat -c '%u %a' "$cache")" = "65534 700" ] || fail "cache folder: $(stat -c '%u %a' "$cache")"
[ -z "$(ls -A "$cache")" ] || fail "the first start wrote a table: $(ls -A "$cache")"

start_as_nobody
table=$(ls -A "$cache")
[ -n "$table" ] || fail "the second start wrote no table"
[ "$(echo "$table" | wc -l)" = 1 ] || fail "more than one table: $table"
before=$(stat -c '%i %Y %s' "$cache/$table")

start_as_nobody
[ "$(stat -c '%i %Y %s' "$cache/$table")" = "$before" ] || fail "the third start rewrote the table"
[ "$(ls -A "$cache")" = "$table" ] || fail "the third start wrote another table: $(ls -A "$cache")"

# A cache of the user's own wins: the game names none.
rm -rf "$home/.cache"
setpriv --reuid=65534 --regid=65534 --clear-groups mkdir -m 755 "$home/.compose-cache"
start_as_nobody
[ ! -e "$cache" ] || fail "a cache folder was made beside the user's own"
[ -n "$(ls -A "$home/.compose-cache")" ] || fail "Xlib did not use the user's own cache"

echo "PASS"
