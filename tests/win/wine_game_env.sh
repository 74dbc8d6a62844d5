# Shared by the Windows edition's flow tests, each run by scripts/windows-test.sh under a private
# Xvfb (tests/platform/run_xvfb.sh) as
#   TEST.sh VORTLE_EXE OUTPUT_DIR
# with out (build-win), VORTLE_XPROBE (the desktop build's screen probe) and VORTLE_LINUX_GAME
# (the desktop build's game, for the pictures the Windows edition must match) set. Sourced, not
# run: the desktop's real-window helpers (tests/app/game_env.sh: look, click, wait_still, shot,
# answer_dialog, ...), the tests' Wine prefix, and a first start for the game (no data of its
# own in the prefix).
vortle=$1
test_out=$2
mkdir -p "$test_out"
. "$(dirname "$0")/../app/game_env.sh"
out_dir=$test_out
# The Wine environment (HOME back to the prefix's own home).
. "$(dirname "$0")/wine_env.sh"
out=$out_dir
export VORTLE_SKIP_TITLE=1
# A failure leaves a picture of the whole screen beside the test's other pictures.
fail() {
    import -window root "$out/failure.png" 2>/dev/null
    echo "FAIL: $*" >&2
    exit 1
}

profile=$WINEPREFIX/drive_c/users/$(id -un)
appdata=$profile/AppData/Roaming/Vortle
localdata=$profile/AppData/Local/Vortle
# A first start: no data, no shortcut notes, no file types and no install left by a test before.
start_menu="$profile/AppData/Roaming/Microsoft/Windows/Start Menu"
rm -rf "$appdata" "$localdata" "$profile/Desktop/Shortcut to Vortle.vtl" \
    "$start_menu/Shortcut to Vortle.vtl" "$start_menu/Programs/Vortle" \
    "$profile/AppData/Local/Programs/Vortle"
rmdir "$profile/AppData/Local/Programs" 2>/dev/null
printf 'REGEDIT4\r\n[-HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vortle]\r\n' \
    >"$home/forget.reg"
for root in 'HKEY_CURRENT_USER\Software\Classes' 'HKEY_LOCAL_MACHINE\Software\Classes'; do
    for key in .vtl .vsc 'QIRO Vortle Email File' 'VSC RULES'; do
        printf '[-%s\\%s]\r\n' "$root" "$key" >>"$home/forget.reg"
    done
done
wine regedit /s "$(echo "Z:$home/forget.reg" | tr / '\\')"

# Wine takes the keys of the window that has the focus, which no window manager gives here.
keys() {
    xdotool windowfocus --sync "$win"
    xdotool key --delay 60 "$@"
}
type_text() {
    xdotool type --delay 60 "$1"
}

# Ctrl+X must close the game with exit status 0.
quit_game() {
    keys ctrl+x
    i=0
    while kill -0 "$pid" 2>/dev/null; do
        i=$((i + 1))
        [ $i -le 200 ] || fail "Ctrl+X did not close the game"
        sleep 0.05
    done
    wait "$pid"
    rc=$?
    pid=
    [ $rc = 0 ] || fail "the game exited with $rc"
}

# The Linux build, with a home of its own in the test's folder, for the pictures to compare.
linux_home=$home/linux
mkdir -p "$linux_home/run" && chmod 700 "$linux_home/run"
start_linux_game() {
    HOME=$linux_home XDG_DATA_HOME=$linux_home/data XDG_CONFIG_HOME=$linux_home/config \
        XDG_RUNTIME_DIR=$linux_home/run start_game "$VORTLE_LINUX_GAME" "$@"
}
# The Linux game ends with Ctrl+X too (it needs no focus given).
quit_linux_game() {
    xdotool key --window "$win" ctrl+x
    wait "$pid"
    pid=
}

# Whether two screenshots (shot) are the same pixel for pixel.
same_shot() {
    [ "$(compare -metric AE "$out/$1" "$out/$2" null: 2>&1)" = 0 ]
}
# Whether the part W H X Y of two screenshots is the same.
same_part() {
    convert "$out/$5" -crop "$1x$2+$3+$4" +repage "$out/part-a.png" &&
        convert "$out/$6" -crop "$1x$2+$3+$4" +repage "$out/part-b.png" &&
        [ "$(compare -metric AE "$out/part-a.png" "$out/part-b.png" null: 2>&1)" = 0 ]
}
