# Shared by the real-window scripts: a private home for the game, no sound
# card, and a `fail` that ends the script. Sourced, not run.
home=$(mktemp -d)
# At the end: the game and whatever else the script started in the background (also_stop: the
# process ids) stop before the home goes.
also_stop=
trap 'kill ${pid:-} $also_stop 2>/dev/null; rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"
export XDG_RUNTIME_DIR="$home/run"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export SDL_AUDIODRIVER=dummy

fail() { echo "FAIL: $*" >&2; exit 1; }

# The screen probe (vortle_xprobe): reads the screen far more cheaply than ImageMagick's import,
# which the scripts keep for the screenshots they save.
xprobe=${VORTLE_XPROBE:-}
[ -x "$xprobe" ] || fail "VORTLE_XPROBE names no screen probe: '$xprobe'"

# Waits until the command succeeds, polling; gives up (and fails) after wait_seconds, 60 unless
# set.
#   wait_for WHAT COMMAND [ARGS...]
wait_for() {
    what=$1
    shift
    deadline=$(($(date +%s) + ${wait_seconds:-60}))
    until "$@"; do
        [ "$(date +%s)" -le $deadline ] || fail "gave up waiting for $what"
        sleep 0.025
    done
}

# Starts the game (with the arguments given) and waits for its window: sets pid, win, X, Y,
# WIDTH, HEIGHT.
start_game() {
    "$@" &
    pid=$!
    win=$(timeout 20 xdotool search --sync --name '^QIRO Vortle PC$' | head -n 1)
    [ -n "$win" ] || fail "no window titled 'QIRO Vortle PC'"
    eval "$(xdotool getwindowgeometry --shell "$win")"
}

# A click at a point of the client area (inside the one-pixel border), the pointer resting there
# a moment first.
click() {
    to_x=$((X + 1 + $1))
    to_y=$((Y + 1 + $2))
    # mousemove --sync waits for a motion, and there is none when the pointer is there already.
    case $(xdotool getmouselocation) in
        "x:$to_x y:$to_y "*) ;;
        *) xdotool mousemove --sync "$to_x" "$to_y" ;;
    esac
    sleep 0.2
    xdotool click 1
}

# What the window shows now, as "<pixel signature> <brightest value 0..255>": the whole window, or
# the part W H X Y (in window pixels) when given. Fails when the screen cannot be read.
look() {
    "$xprobe" look "${1:-$WIDTH}" "${2:-$HEIGHT}" $((X + ${3:-0})) $((Y + ${4:-0}))
}

# Waits until the window (or the part given, as to look) shows something other than black and
# two looks 0.3 s apart are alike: a paint or an animation has finished. Sets seen to that look.
wait_still() {
    seen=
    tries=0
    while :; do
        now=$(look "$@") || fail "cannot read the screen"
        case $now in
            *" 0") ;;
            "$seen") return 0 ;;
        esac
        seen=$now
        tries=$((tries + 1))
        [ $tries -le 100 ] || fail "the window never came to rest"
        sleep 0.3
    done
}

# Waits until the window (or the part given) no longer looks as $1, then until it is still.
wait_change() {
    was=$1
    shift
    tries=0
    while :; do
        now=$(look "$@") || fail "cannot read the screen"
        [ "$now" = "$was" ] || break
        tries=$((tries + 1))
        [ $tries -le 100 ] || fail "the window did not change"
        sleep 0.1
    done
    wait_still "$@"
}

# Ctrl+X must close the game with exit status 0.
quit_game() {
    xdotool key --window "$win" ctrl+x
    i=0
    while kill -0 "$pid" 2>/dev/null; do
        i=$((i + 1))
        [ $i -le 100 ] || fail "Ctrl+X did not close the game"
        sleep 0.1
    done
    wait "$pid"
    rc=$?
    pid=
    [ $rc = 0 ] || fail "the game exited with $rc"
}
