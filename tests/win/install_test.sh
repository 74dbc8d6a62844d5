#!/bin/sh
# The installer, run silently (/S), puts the game, its Start-menu entry, its file types and its
# uninstaller in place for the current user; the uninstaller then leaves the registry and the
# user's folders as they were before (compared line for line).
set -u
. "$(dirname "$0")/wine_game_env.sh"
setup=${VORTLE_WIN_SETUP:?}
installed=$profile/AppData/Local/Programs/Vortle

# What the installer may touch: the user's part of the registry (but Wine's own settings), the
# classes of the machine (where Wine keeps HKEY_CLASSES_ROOT) and the user's folders (but the
# temporary one, where the uninstaller copies itself to run).
state() {
    for key in 'HKCU\Software' 'HKLM\Software\Classes\.vtl' 'HKLM\Software\Classes\.vsc' \
        'HKLM\Software\Classes\QIRO Vortle Email File' 'HKLM\Software\Classes\VSC RULES'; do
        echo "== $key"
        # Each value with its key. (Keys without values are left out: the parents Windows
        # always has, such as HKCU\Software\Classes, are made only when first needed in a
        # fresh Wine prefix.)
        wine reg query "$key" /s 2>/dev/null | tr -d '\r' |
            awk '/^HKEY/ { key = $0; next } /^    / { print key " |" $0 }' |
            grep -v '^HKEY_CURRENT_USER\\Software\\Wine'
    done
    echo "== files"
    (cd "$profile" && find . \( -path ./Temp -o -path ./AppData/Local/Temp \) -prune -o -print | sort)
}
state >"$out/before.txt"

wine "$setup" /S || fail "the installer failed"
[ -f "$installed/vortle.exe" ] || fail "no vortle.exe in $installed"
[ -f "$installed/resources/resources.list" ] || fail "no resources beside the game"
[ -f "$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Vortle/Vortle.lnk" ] ||
    fail "no Start-menu entry"
command=$(wine reg query 'HKCU\Software\Classes\QIRO Vortle Email File\shell\open\command' /ve |
    tr -d '\r' | sed -n 's/.*REG_SZ *//p')
case $command in
    '"C:\users\'*'\AppData\Local\Programs\Vortle\vortle.exe" "%1"') ;;
    *) fail "the open command of .vtl files is '$command'" ;;
esac
state >"$out/installed.txt"

wine "$installed/uninstall.exe" /S
# The uninstaller copies itself away and returns before it has finished.
wait_seconds=30 wait_for "the uninstaller to finish" sh -c "[ ! -d '$installed' ] &&
    ! wine reg query 'HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Vortle' >/dev/null 2>&1"
state >"$out/after.txt"
diff "$out/before.txt" "$out/after.txt" >"$out/left.diff" || fail "the uninstaller left: $(cat "$out/left.diff")"
echo PASS
