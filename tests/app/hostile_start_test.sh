#!/bin/sh
# Starts the real game where it cannot run: without a display, without its
# resources folder, with a resources folder that lacks a file. Each start must
# end at once with a non-zero status and one clear line on standard error,
# and write nothing.
#   hostile_start_test.sh VORTLE
set -u
vortle=$1
resources=$(dirname "$vortle")/resources

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# Runs the game with a fresh private home and no display; sets rc and err.
#   run VORTLE WHAT [ENV ARGUMENTS...]   (the last as env takes them: -u NAME, NAME=VALUE)
run() {
    game=$1
    what=$2
    shift 2
    home="$work/home"
    rm -rf "$home" && mkdir -p "$home"
    # A session's own runtime folder, as a login gives one.
    mkdir -p "$work/run" && chmod 700 "$work/run"
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_DATA_HOME -u XDG_CONFIG_HOME \
        HOME="$home" XDG_RUNTIME_DIR="$work/run" SDL_AUDIODRIVER=dummy \
        env "$@" timeout 30 "$game" >"$work/out" 2>"$work/err"
    rc=$?
    err=$(cat "$work/err")
    [ "$rc" != 124 ] || fail "$what: still running after 30 s"
    [ "$rc" != 0 ] || fail "$what: exit status 0"
    [ "$(wc -l <"$work/err")" = 1 ] || fail "$what: expected one line on stderr, got: $err"
    [ -z "$(find "$home" "$work/run" -mindepth 1)" ] || fail "$what: wrote $(find "$home" "$work/run" -mindepth 1)"
}

# No display: SDL would fall back to a driver that shows nothing. Where the session has no
# runtime folder, its search for a Wayland display would also print libwayland's own line first.
run "$vortle" "no display"
[ "$err" = "vortle: no display: none was found (is DISPLAY or WAYLAND_DISPLAY set?)" ] ||
    fail "no display: said '$err'"
run "$vortle" "no display, no runtime folder" -u XDG_RUNTIME_DIR
[ "$err" = "vortle: no display: none was found (is DISPLAY or WAYLAND_DISPLAY set?)" ] ||
    fail "no display, no runtime folder: said '$err'"
# An X display named that is not there: the line names it.
run "$vortle" "an X display that is not there" -u XDG_RUNTIME_DIR DISPLAY=:97
[ "$err" = "vortle: no display: cannot open DISPLAY=:97" ] ||
    fail "an X display that is not there: said '$err'"

# No resources beside the executable.
mkdir -p "$work/bare"
cp "$vortle" "$work/bare/vortle"
run "$work/bare/vortle" "no resources"
[ "$err" = "vortle: no resources folder at $work/bare/resources" ] || fail "no resources: said '$err'"

# A resources folder with one picture gone.
mkdir -p "$work/partial"
cp "$vortle" "$work/partial/vortle"
cp -r "$resources" "$work/partial/resources"
rm "$work/partial/resources/215.png"
run "$work/partial/vortle" "incomplete resources"
[ "$err" = "vortle: incomplete resources folder $work/partial/resources: 215.png is missing" ] ||
    fail "incomplete resources: said '$err'"

echo "PASS"
