#!/bin/sh
# What the real game prints on standard error where it can play no sound (run under
# run_xvfb.sh): one line of its own, and nothing from the libraries below it. SDL's ALSA driver
# is asked for, and alsa-lib reads a configuration with no device in it (as on a machine
# without a sound card); a start, the main menu and Ctrl+X (which plays exit.wav) follow.
#   real_stderr_test.sh VORTLE OUTPUT_DIR
set -u
vortle=$1
out=$2
mkdir -p "$out"

. "$(dirname "$0")/game_env.sh"

: >"$home/no-devices.conf"
export SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH="$home/no-devices.conf"
export VORTLE_SKIP_TITLE=1
start_game sh -c 'exec "$0" 2>"$1"' "$vortle" "$home/stderr"
wait_still
quit_game
echo "standard error:"
cat "$home/stderr"
[ "$(wc -l <"$home/stderr")" = 1 ] || fail "expected one line on standard error"
grep -q '^vortle: no sound: ' "$home/stderr" || fail "the line does not say there is no sound"
echo PASS
