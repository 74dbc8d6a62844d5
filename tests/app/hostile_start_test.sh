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
run() {
    home="$work/home"
    rm -rf "$home" && mkdir -p "$home"
    # A session's own runtime folder, as a login gives one.
    mkdir -p "$work/run" && chmod 700 "$work/run"
    env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_DATA_HOME -u XDG_CONFIG_HOME \
        HOME="$home" XDG_RUNTIME_DIR="$work/run" SDL_AUDIODRIVER=dummy \
        timeout 30 "$1" >"$work/out" 2>"$work/err"
    rc=$?
    err=$(cat "$work/err")
    [ "$rc" != 124 ] || fail "$2: still running after 30 s"
    [ "$rc" != 0 ] || fail "$2: exit status 0"
    [ "$(wc -l <"$work/err")" = 1 ] || fail "$2: expected one line on stderr, got: $err"
    [ -z "$(find "$home" "$work/run" -mindepth 1)" ] || fail "$2: wrote $(find "$home" "$work/run" -mindepth 1)"
}

# No display: SDL would fall back to a driver that shows nothing.
run "$vortle" "no display"
case $err in
    "vortle: no display: "*) ;;
    *) fail "no display: said '$err'" ;;
esac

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
