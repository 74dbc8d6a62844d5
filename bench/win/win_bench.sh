#!/usr/bin/env bash
# The Windows edition's figures, by hand, under Wine in the tests' warm prefix (after
# `bash scripts/windows.sh`; the screen is read with the desktop build's probe):
#   tests/platform/run_xvfb.sh bash bench/win/win_bench.sh [VORTLE_XPROBE]
# - the start: from `wine vortle.exe` to its first frame on the screen (the title picture),
#   against the barest Win32 window (bare_window.exe) in the same run, seven starts each,
#   alternated, with the wineserver kept running; target: at most 1.5 times the bare window's;
# - the sizes: vortle.exe at most 4 MB, the installer and the zip at most 6 MB each;
# - the removal animation: 44 frames at 5 ms, within 5 % of 220 ms (animation_bench.exe).
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
out=${VORTLE_WIN_DIR:-$root/build-win}
xprobe=${1:-$root/build-test/bin/vortle_xprobe}
game=$out/game
cmake --build "$game" --target vortle_win_bench vortle >/dev/null
. tests/win/wine_env.sh
wine_prefix
wineserver -p 2>/dev/null || true
trap wine_stop EXIT

now_ms() { echo $(($(date +%s%N) / 1000000)); }
# Milliseconds from the start of the program to a window titled $1 showing anything but black;
# the program is closed afterwards.
first_frame() {
    local title=$1 start win x y w h
    shift
    start=$(now_ms)
    "$@" >/dev/null 2>&1 &
    local pid=$!
    until win=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1) && [ -n "$win" ]; do
        sleep 0.005
    done
    eval "$(xdotool getwindowgeometry --shell "$win" | sed 's/^/G/')"
    until [ "$("$xprobe" look "$GWIDTH" "$GHEIGHT" "$GX" "$GY" | awk '{print $2}')" != 0 ]; do
        sleep 0.005
    done
    echo $(($(now_ms) - start))
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null || true
    while xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1; do sleep 0.01; done
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

export VORTLE_SKIP_TITLE=1
game_times=() bare_times=()
# One start of each first, not counted: the prefix's own first start.
first_frame "QIRO Vortle PC" wine "$game/bin/vortle.exe" >/dev/null
first_frame "Bare Window" wine "$game/bin/bare_window.exe" >/dev/null
for _ in 1 2 3 4 5 6 7; do
    game_times+=("$(first_frame "QIRO Vortle PC" wine "$game/bin/vortle.exe")")
    bare_times+=("$(first_frame "Bare Window" wine "$game/bin/bare_window.exe")")
done
g=$(printf '%s\n' "${game_times[@]}" | median)
b=$(printf '%s\n' "${bare_times[@]}" | median)
echo "start to first frame: vortle.exe ${game_times[*]} ms (median $g), bare window ${bare_times[*]} ms (median $b)"
awk -v g="$g" -v b="$b" 'BEGIN { r = g / b; printf "ratio %.2f (target at most 1.5): %s\n", r, r <= 1.5 ? "met" : "NOT met" }'

size() {
    local file=$1 limit=$2 bytes
    bytes=$(stat -c %s "$file")
    awk -v f="$(basename "$file")" -v b="$bytes" -v l="$limit" \
        'BEGIN { printf "%s: %.2f MB (target at most %d MB): %s\n", f, b / 1048576, l, b <= l * 1048576 ? "met" : "NOT met" }'
}
size "$game/bin/vortle.exe" 4
size "$out/vortle-setup.exe" 6
size "$out/vortle-windows.zip" 6

(cd "$game/bin" && wine ./animation_bench.exe) | tr -d '\r'
