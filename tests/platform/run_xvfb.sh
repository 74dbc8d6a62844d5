#!/bin/sh
# Runs a program against a private Xvfb server (1280x1024, 24 bits, or the screen that
# VORTLE_XVFB_SCREEN names, as WIDTHxHEIGHTxDEPTH) and stops the server afterwards. Xvfb picks a
# free display number itself.
#   run_xvfb.sh PROGRAM [ARGS...]
set -u

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
Xvfb -displayfd 3 -screen 0 "${VORTLE_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/xvfb.log" &
xvfb=$!

# Wait until the server has told its display number.
i=0
while [ ! -s "$dir/display" ]; do
    if ! kill -0 "$xvfb" 2>/dev/null || [ $i -ge 200 ]; then
        echo "Xvfb did not start:" >&2
        cat "$dir/xvfb.log" >&2
        kill "$xvfb" 2>/dev/null
        exit 1
    fi
    i=$((i + 1))
    sleep 0.05
done
DISPLAY=":$(cat "$dir/display")"
export DISPLAY

"$@"
rc=$?

kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
exit $rc
