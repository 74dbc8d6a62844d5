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

# Waits until the window (or the part given, as to look) no longer looks as $1: for a change made
# in one paint. Sets now to the new look.
wait_diff() {
    was=$1
    shift
    tries=0
    while :; do
        now=$(look "$@") || fail "cannot read the screen"
        [ "$now" = "$was" ] || return 0
        tries=$((tries + 1))
        [ $tries -le 200 ] || fail "the window did not change"
        sleep 0.05
    done
}

# Waits until the window (or the part given) no longer looks as $1, then until it is still.
wait_change() {
    wait_diff "$@"
    shift
    wait_still "$@"
}

# ---- The window and its dialogs.
# A screenshot of the client area, saved in the output folder ($out) as $1.
shot() { import -window root -crop "600x350+$((X + 1))+$((Y + 1))" +repage "$out/$1"; }
# The part of the client area W H X Y, as look does.
part() { look "$1" "$2" $(($3 + 1)) $(($4 + 1)); }
# Whether part W H X Y shows something other than $5.
part_differs() {
    now=$(part "$1" "$2" "$3" "$4") || fail "cannot read the screen"
    [ "$now" != "$5" ]
}
# Whether more than the share $6 (0 to 1) of part W H X Y is near the colour $5 (#rrggbb): within
# 15% of the largest colour distance.
shows_colour() {
    got=$("$xprobe" share "$1" "$2" $((X + 1 + $3)) $((Y + 1 + $4)) "$5" 0.15) ||
        fail "cannot read the screen"
    awk "BEGIN { exit !($got > $6) }"
}
# The name entry: its green request and its white "Enter your name:".
name_entry_shows() {
    shows_colour 570 150 10 56 '#00ff00' 0.05 && shows_colour 230 45 20 285 '#ffffff' 0.05
}

dialog_shows() { dialog=$(xdotool search --name "^$1\$" 2>/dev/null | head -n 1) && [ -n "$dialog" ]; }
dialog_gone() { ! xdotool search --name "^$1\$" >/dev/null 2>&1; }
# Waits for the dialog titled $1, saves a screenshot as $2, then with the pointer over the
# dialog types the keys that follow (xdotool arguments) and waits until the dialog has gone.
answer_dialog() {
    title=$1
    picture=$2
    shift 2
    wait_for "the dialog \"$title\"" dialog_shows "$title"
    eval "$(xdotool getwindowgeometry --shell "$dialog" | sed 's/^/D/')"
    wait_for "the dialog \"$title\" to be drawn" dialog_drawn
    import -window root "$out/$picture"
    # mousemove --sync waits for a motion, and there is none when the pointer is there already
    # (a box of the same size answered before at the same place).
    case $(xdotool getmouselocation) in
        "x:$((DX + DWIDTH / 2)) y:$((DY + DHEIGHT / 2)) "*) ;;
        *) xdotool mousemove --sync $((DX + DWIDTH / 2)) $((DY + DHEIGHT / 2)) ;;
    esac
    for keys in "$@"; do
        eval "xdotool $keys"
    done
    wait_for "the dialog \"$title\" to close" dialog_gone "$title"
}
# A dialog is drawn in light grey (192, 192, 192).
dialog_drawn() {
    m=$("$xprobe" mean "$DWIDTH" "$DHEIGHT" "$DX" "$DY") || fail "cannot read the screen"
    awk "BEGIN { exit !($m > 0.5) }"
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
