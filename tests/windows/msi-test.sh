#!/usr/bin/env bash
# The MSI packages under Wine64: a silent install puts Vindelgang.scr into the system folder
# and lists the product under installed apps with publisher, version and size; the .scr runs
# full screen from where it was put; SETASSCREENSAVER=1 (a secure property) makes it the
# user's screen saver; a silent removal leaves no file and no key of ours, takes the
# screen-saver choice away only while it still names the installed file, and the user's
# settings file stays. The 32-bit package refuses 64-bit Windows and names the x64 one.
#
#   tests/windows/msi-test.sh [DIR]
#
# Tests the packages in DIR (Vindelgang-V-x64.msi and Vindelgang-V-x86.msi, as
# scripts/release.sh makes them into build/release); without DIR it builds them from
# build/mingw-x64 and build/mingw-i686 (VG_SCR64 and VG_SCR32: other .scr files to pack).
# Environment: DISPLAY_NUM (first X display number to try, default 90), VG_WINEPREFIX
# (default build/wine-msitest; made afresh for every run).
set -uo pipefail
cd "$(dirname "$0")/../.."

release_dir=${1:-}
scr64=${VG_SCR64:-build/mingw-x64/saver/win32/Vindelgang.scr}
scr32=${VG_SCR32:-build/mingw-i686/saver/win32/Vindelgang.scr}
if [ -z "$release_dir" ] && [ ! -f "$scr64" ]; then
    echo "msi-test: $scr64 is missing (build the mingw-x64 preset first)" >&2
    echo "0 passed, 1 failed"
    exit 1
fi

. scripts/wine-env.sh
prefix=${VG_WINEPREFIX:-build/wine-msitest}
rm -rf "$prefix"
vg_wine_env "$prefix"
work=$(mktemp -d /tmp/vg-msitest-XXXXXX)
saver_pid=
cleanup() {
    [ -n "$saver_pid" ] && kill "$saver_pid" 2>/dev/null
    vg_wine_stop
    vg_xvfb_stop
    rm -rf "$work"
}
trap cleanup EXIT

passed=0 failed=0
check() { # check NAME COMMAND...: one named check
    local name=$1
    shift
    if "$@"; then
        echo "[       OK ] $name"
        passed=$((passed + 1))
    else
        echo "[  FAILED  ] $name"
        failed=$((failed + 1))
    fi
}
finish() {
    echo "$passed passed, $failed failed"
    [ "$failed" -eq 0 ]
    exit
}

n=${DISPLAY_NUM:-90}
while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
vg_xvfb_start "$n" 1024x768x24 || { echo "0 passed, 1 failed"; exit 1; }
vg_wine_prefix_init

version=$(sed -n 's/^project(Vindelgang VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
have32=0
if [ -n "$release_dir" ]; then
    msi64=$release_dir/Vindelgang-$version-x64.msi
    msi32=$release_dir/Vindelgang-$version-x86.msi
    [ -f "$msi64" ] || { echo "msi-test: $msi64 is missing"; echo "0 passed, 1 failed"; exit 1; }
    [ -f "$msi32" ] && have32=1
    # What the packages hold, to compare the installed files with.
    msiextract -C "$work/x64" "$msi64" >/dev/null
    scr64=$(find "$work/x64" -iname Vindelgang.scr | head -n 1)
else
    msi64=$work/Vindelgang-$version-x64.msi
    msi32=$work/Vindelgang-$version-x86.msi
    scripts/build-msi.sh --arch x64 --scr "$scr64" --out "$msi64" >/dev/null ||
        { echo "msi-test: building the package failed"; echo "0 passed, 1 failed"; exit 1; }
    if [ -f "$scr32" ]; then
        scripts/build-msi.sh --arch x86 --scr "$scr32" --out "$msi32" >/dev/null && have32=1
    fi
fi
echo "== testing $msi64$([ "$have32" = 1 ] && echo " and $msi32")"

wine() { "$VG_WINE" "$@" 2>/dev/null | tr -d '\r'; }
to_win() { local p; p=$(realpath "$1"); echo "Z:${p//\//\\}"; }
# reg_value KEY NAME: the data of a registry value, empty when it does not exist.
reg_value() { wine reg query "$1" /v "$2" | awk -v name="$2" '$1 == name { $1 = ""; $2 = ""; sub(/^  */, ""); print }'; }
reg_key_exists() { "$VG_WINE" reg query "$1" >/dev/null 2>&1; }
reg_key_absent() { ! reg_key_exists "$1"; }
product_code() { msiinfo export "$1" Property | awk '$1 == "ProductCode" { print $2 }' | tr -d '\r'; }

c=$WINEPREFIX/drive_c
system64=$c/windows/system32
syswow64=$c/windows/syswow64
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
desktop='HKCU\Control Panel\Desktop'
code64=$(product_code "$msi64")

# The user's settings, written before anything is installed.
appdata=$("$VG_WINE" winepath -u "$(wine cmd /c echo %APPDATA%)" 2>/dev/null)
settings=$appdata/Vindelgang/Vindelgang.ini
mkdir -p "$(dirname "$settings")"
printf '[Vindelgang]\r\nHastighed=3\r\nFeltSizeVandret=9\r\n' >"$settings"
cp "$settings" "$work/settings-before.ini"

secure=$(msiinfo export "$msi64" Property | awk '$1 == "SecureCustomProperties" { print $2 }' | tr -d '\r')
check "package: SETASSCREENSAVER is a secure property ($secure)" \
    grep -qw SETASSCREENSAVER <<<"${secure//;/ }"

echo "== install $(basename "$msi64") silently"
"$VG_WINE" msiexec /i "$(to_win "$msi64")" /qn >/dev/null 2>&1
check "install: msiexec /i /qn ends with status 0" test $? -eq 0
check "install: Vindelgang.scr is in System32, as built" cmp -s "$scr64" "$system64/Vindelgang.scr"
check "install: no Vindelgang.scr in SysWOW64" test ! -e "$syswow64/Vindelgang.scr"
check "install: LICENSE.txt in Program Files\\Vindelgang" \
    grep -q "MIT License" "$c/Program Files/Vindelgang/LICENSE.txt"
key="$uninstall\\$code64"
check "install: listed under installed apps" reg_key_exists "$key"
check "install: the entry names Vindelgang" test "$(reg_value "$key" DisplayName)" = Vindelgang
check "install: the entry names the publisher" \
    test "$(reg_value "$key" Publisher)" = "Vindelgang developers"
check "install: the entry has the version $version" test "$(reg_value "$key" DisplayVersion)" = "$version"
# Windows computes the size from the package's ARPSIZE (KB); Wine writes 0 whatever it is.
size=$(msiinfo export "$msi64" Property | awk '$1 == "ARPSIZE" { print $2 }' | tr -d '\r')
check "install: the package gives its size ($size KB)" test "${size:-0}" -gt 0
check "install: the entry has a size value" test -n "$(reg_value "$key" EstimatedSize)"
check "install: not made the screen saver without SETASSCREENSAVER" \
    test -z "$(reg_value "$desktop" SCRNSAVE.EXE)"

echo "== run the installed Vindelgang.scr /s"
"$VG_WINE" 'C:\windows\system32\Vindelgang.scr' /s >/dev/null 2>&1 &
saver_pid=$!
shown=0
for _ in $(seq 150); do
    if xdotool search --name '^Vindelgang Full Screen$' >/dev/null 2>&1; then
        shown=1
        break
    fi
    kill -0 "$saver_pid" 2>/dev/null || break
    sleep 0.2
done
check "run: the installed saver shows its full-screen window" test "$shown" = 1
# A key ends it, as it ends any screen saver.
sleep 1
xdotool key space
ended=0
for _ in $(seq 100); do
    kill -0 "$saver_pid" 2>/dev/null || { ended=1; break; }
    sleep 0.1
done
check "run: a key ends it" test "$ended" = 1
[ "$ended" = 1 ] && wait "$saver_pid" 2>/dev/null
saver_pid=

echo "== remove it silently"
wine msiexec /x "$(to_win "$msi64")" /qn
# Wine's msiexec ends with 0 even for a product that is not installed: the files and keys
# tell.
check "remove: Vindelgang.scr is gone from System32" test ! -e "$system64/Vindelgang.scr"
check "remove: Program Files\\Vindelgang is gone" test ! -e "$c/Program Files/Vindelgang"
check "remove: no longer listed under installed apps" reg_key_absent "$key"
check "remove: the settings file is still there, unchanged" cmp -s "$settings" "$work/settings-before.ini"

echo "== install with SETASSCREENSAVER=1, then remove"
wine msiexec /i "$(to_win "$msi64")" /qn SETASSCREENSAVER=1
saver=$(reg_value "$desktop" SCRNSAVE.EXE)
check "screen saver: SCRNSAVE.EXE names the installed file ($saver)" \
    test "${saver,,}" = 'c:\windows\system32\vindelgang.scr'
check "screen saver: ScreenSaveActive is 1" test "$(reg_value "$desktop" ScreenSaveActive)" = 1
wine msiexec /x "$(to_win "$msi64")" /qn
check "screen saver: removal takes SCRNSAVE.EXE away" test -z "$(reg_value "$desktop" SCRNSAVE.EXE)"
check "screen saver: removal leaves no key of ours" reg_key_absent 'HKCU\Software\Vindelgang'
check "screen saver: no longer listed under installed apps" reg_key_absent "$key"
check "screen saver: removal leaves no file" test ! -e "$system64/Vindelgang.scr"
check "screen saver: the settings file is still there" cmp -s "$settings" "$work/settings-before.ini"

# The user's choice after the install: another saver chosen, with or without
# SETASSCREENSAVER, stays as it is when Vindelgang goes.
for asked in 0 1; do
    echo "== SETASSCREENSAVER=$asked, then another screen saver chosen: removal leaves it"
    "$VG_WINE" msiexec /i "$(to_win "$msi64")" /qn SETASSCREENSAVER=$asked >/dev/null 2>&1
    "$VG_WINE" reg add "$desktop" /v SCRNSAVE.EXE /t REG_SZ /d 'C:\windows\system32\other.scr' /f >/dev/null 2>&1
    "$VG_WINE" reg add "$desktop" /v ScreenSaveActive /t REG_SZ /d 1 /f >/dev/null 2>&1
    "$VG_WINE" msiexec /x "$(to_win "$msi64")" /qn >/dev/null 2>&1
    check "other saver ($asked): removal leaves the user's choice" \
        test "$(reg_value "$desktop" SCRNSAVE.EXE)" = 'C:\windows\system32\other.scr'
    check "other saver ($asked): removal leaves ScreenSaveActive" \
        test "$(reg_value "$desktop" ScreenSaveActive)" = 1
    check "other saver ($asked): removal leaves no file" test ! -e "$system64/Vindelgang.scr"
    check "other saver ($asked): removal leaves no key of ours" reg_key_absent 'HKCU\Software\Vindelgang'
done
"$VG_WINE" reg delete "$desktop" /v SCRNSAVE.EXE /f >/dev/null 2>&1
"$VG_WINE" reg delete "$desktop" /v ScreenSaveActive /f >/dev/null 2>&1

echo "== installed without SETASSCREENSAVER, then chosen by the user: removal takes it away"
"$VG_WINE" msiexec /i "$(to_win "$msi64")" /qn >/dev/null 2>&1
"$VG_WINE" reg add "$desktop" /v SCRNSAVE.EXE /t REG_SZ /d 'C:\Windows\System32\Vindelgang.scr' /f >/dev/null 2>&1
"$VG_WINE" msiexec /x "$(to_win "$msi64")" /qn >/dev/null 2>&1
check "chosen later: removal takes SCRNSAVE.EXE away, whatever its letters' case" \
    test -z "$(reg_value "$desktop" SCRNSAVE.EXE)"

if [ "$have32" = 1 ]; then
    echo "== the 32-bit package refuses 64-bit Windows"
    code32=$(product_code "$msi32")
    key32="HKLM\\Software\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$code32"
    "$VG_WINE" msiexec /i "$(to_win "$msi32")" /qn >/dev/null 2>&1
    status=$?
    check "32-bit: msiexec /i /qn fails on 64-bit Windows (status $status)" test "$status" -ne 0
    expected="This package is for 32-bit Windows. On 64-bit Windows install Vindelgang-$version-x64.msi instead."
    message=$(msiinfo export "$msi32" LaunchCondition | awk -F '\t' '$1 == "NOT VersionNT64" { print $2 }' | tr -d '\r')
    check "32-bit: the condition's message names the x64 package" test "$message" = "$expected"
    # With the installer's interface the user sees that message in a box, and nothing else.
    "$VG_WINE" msiexec /i "$(to_win "$msi32")" >/dev/null 2>&1 &
    installer=$!
    refused=0
    for _ in $(seq 150); do
        if xdotool search --onlyvisible --name '^Install Failed$' >/dev/null 2>&1; then
            refused=1
            break
        fi
        sleep 0.2
    done
    check "32-bit: the installer shows its refusal in a message box" test "$refused" = 1
    kill "$installer" 2>/dev/null
    wait "$installer" 2>/dev/null
    check "32-bit: nothing put into SysWOW64" test ! -e "$syswow64/Vindelgang.scr"
    check "32-bit: nothing put into System32" test ! -e "$system64/Vindelgang.scr"
    check "32-bit: not listed under installed apps" reg_key_absent "$key32"
fi

finish
