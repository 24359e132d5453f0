#!/usr/bin/env bash
# Runs the monitor tests of the Windows integration tests (Monitors*) under Wine64 with several
# monitors: for each layout a virtual X screen as large as the monitors' bounding box, with
# RandR monitors set on it, and Wine told to take its monitors from there.
# Builds nothing: it needs the mingw-x64 build in build/mingw-x64.
#
#   scripts/test-monitors.sh [gtest options...]
#
# Environment: DISPLAY_NUM (first X display number to try, default 140), VG_BUILD, VG_SCR (the
# .scr to test, default the one in the build folder).
set -uo pipefail
cd "$(dirname "$0")/.."

build=${VG_BUILD:-build/mingw-x64}
scr=${VG_SCR:-$build/saver/win32/Vindelgang.scr}
. scripts/wine-env.sh
. scripts/gtest-summary.sh
vg_wine_env "${VG_MONITORS_WINEPREFIX:-build/wine-monitors}"
vg_wine_prefix_init
# Wine's XRandR path ignores RandR monitors; through Xinerama it sees them (primary at 0,0).
"$VG_WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /t REG_SZ /d N /f >/dev/null
"$VG_WINESERVER" -w

cleanup() {
    vg_wine_stop
    vg_xvfb_stop
}
trap cleanup EXIT

# name | bounding box | primary monitor | other monitors (xrandr geometry W/mmW x H/mmH + X + Y)
layouts=(
    "two-right|1824x768|1024/271x768/203+0+0|800/212x600/159+1024+0"
    "two-left|1824x768|1024/271x768/203+800+0|800/212x600/159+0+0"
    "two-above|1024x1368|1024/271x768/203+0+600|800/212x600/159+0+0"
    "three|2464x768|1024/271x768/203+800+0|800/212x600/159+0+0 640/169x480/127+1824+100"
)

passed=0
failed=0
n=${DISPLAY_NUM:-140}
for layout in "${layouts[@]}"; do
    IFS='|' read -r name box primary others <<<"$layout"
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    # -noreset: without it the monitors vanish when the last client disconnects.
    Xvfb ":$n" -screen 0 "${box}x24" -noreset -nolisten tcp >/dev/null 2>&1 &
    VG_XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do
        [ -S "/tmp/.X11-unix/X$n" ] && xdotool getdisplaygeometry >/dev/null 2>&1 && break
        sleep 0.1
    done
    xrandr --setmonitor '*M0' "$primary" screen
    count=1
    for other in $others; do
        xrandr --setmonitor "M$count" "$other" none
        count=$((count + 1))
    done
    echo "== $name: $(xrandr --listmonitors | head -1)" >&2
    # Wine reads the monitors when its server starts.
    vg_wine_stop
    "$VG_WINESERVER" -w

    log=$build/tests/windows/monitors-$name.log
    VG_EXPECT_MONITORS=$count WINEDEBUG=-all timeout -k 10 600 "$VG_WINE" \
        "$(realpath "$build/tests/windows/vindelgang-wintests.exe")" \
        "$(realpath "$scr")" --gtest_color=no \
        --gtest_filter='MonitorsTest.*' "$@" 2>&1 | tr -d '\r' >"$log"
    rc=${PIPESTATUS[0]}
    sed "s/^/[$name] /" "$log"
    vg_gtest_count "$log" "$rc"
    # Screenshots the tests saved (BMP), kept per layout for a look.
    mkdir -p "$build/tests/windows/monitors-$name"
    for shot in "$build"/tests/windows/monitors-*.bmp; do
        [ -e "$shot" ] && mv "$shot" "$build/tests/windows/monitors-$name/"
    done
    passed=$((passed + vg_passed))
    failed=$((failed + vg_failed))
    vg_wine_stop
    vg_xvfb_stop
done

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
