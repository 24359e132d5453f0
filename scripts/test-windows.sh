#!/usr/bin/env bash
# Runs the Windows integration tests (tests/windows) under Wine64 in a virtual X screen.
# Builds nothing: scripts/test.sh has built the mingw-x64 preset into build/mingw-x64.
#
#   scripts/test-windows.sh [gtest options...]
#
# Environment: DISPLAY_NUM (X display to start, default: first free from 95), VG_DISPLAY (use
# this running X display instead of starting Xvfb), VG_SCREEN (size of the started display,
# default 1024x768x24), VG_BUILD (build folder, default build/mingw-x64), VG_SCR (the .scr to
# test, default the one in the build folder), VG_TEST_LOG (the log kept, default
# wintests.log beside the test program), VG_TEST_TIMEOUT (seconds for the whole test program,
# default 600).
set -uo pipefail
cd "$(dirname "$0")/.."

build=${VG_BUILD:-build/mingw-x64}
tests_exe=$build/tests/windows/vindelgang-wintests.exe
scr=${VG_SCR:-$build/saver/win32/Vindelgang.scr}
for f in "$tests_exe" "$scr"; do
    if [ ! -e "$f" ]; then
        echo "test-windows: $f is missing (build the mingw-x64 preset first)" >&2
        echo "0 passed, 1 failed"
        exit 1
    fi
done

# The shared Wine set-up (scripts/wine-env.sh), with a prefix of the tests' own so that nothing
# another run leaves behind changes their results.
. scripts/wine-env.sh
. scripts/gtest-summary.sh
vg_wine_env "${VG_WINEPREFIX:-build/wine-wintests}"

cleanup() {
    vg_wine_stop
    vg_xvfb_stop
}
trap cleanup EXIT

if [ -n "${VG_DISPLAY:-}" ]; then
    export DISPLAY=$VG_DISPLAY
else
    n=${DISPLAY_NUM:-95}
    while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
    vg_xvfb_start "$n" "${VG_SCREEN:-1024x768x24}" || { echo "0 passed, 1 failed"; exit 1; }
fi
vg_wine_prefix_init

# The programs run from Wine's Z: drive, so plain Unix paths turned into Z:\... work.
to_win() { local p; p=$(realpath "$1"); echo "Z:${p//\//\\}"; }

log=${VG_TEST_LOG:-$build/tests/windows/wintests.log}
timeout -k 10 "${VG_TEST_TIMEOUT:-600}" "$VG_WINE" "$(to_win "$tests_exe")" "$(to_win "$scr")" \
    --gtest_color=no "$@" 2>&1 | tr -d '\r' >"$log"
rc=${PIPESTATUS[0]}
cat "$log"

vg_gtest_count "$log" "$rc"
echo "$vg_passed passed, $vg_failed failed"
[ "$vg_failed" -eq 0 ]
