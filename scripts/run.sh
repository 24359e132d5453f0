#!/usr/bin/env bash
# Builds Vindelgang, renders a maze with the default settings to a PNG and an animated GIF,
# and runs the screen saver full screen (/s) under Wine.
#
# With a display ($DISPLAY set) it runs there until a key, a click or a mouse movement
# ends it. Without one it runs in a virtual X screen for about 8 seconds and saves a
# screenshot of it.
#
#   scripts/run.sh [seconds]          (seconds: how long the headless run lasts, default 8)
#
# Environment: VG_SKIP_BUILD=1 runs what is built (VG_SCR: which .scr); VG_SHOT names the screenshot
# (default build/run-screenshot.png); VG_XVFB_DISPLAY the virtual display number (default 77).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-8}
scr=${VG_SCR:-build/mingw-x64/saver/win32/Vindelgang.scr}
if [ "${VG_SKIP_BUILD:-0}" != 1 ]; then
    scripts/install-deps.sh
    scripts/build.sh linux mingw-x64
fi
echo "Built $scr" >&2

render=build/linux/tools/vindelgang-render
if [ -x "$render" ]; then
    mkdir -p build/run
    "$render" --out build/run/maze.png --gif build/run/maze.gif
    echo "Rendered a maze with the default settings: build/run/maze.png, animated: build/run/maze.gif" >&2
fi

if [ "$(uname -s)" != Linux ]; then
    echo "Copy $scr to a Windows machine and start it with /s (or install it as a screen saver)." >&2
    exit 0
fi

. scripts/wine-env.sh
vg_wine_env build/wineprefix-run
vg_wine_prefix_init

if [ -n "${DISPLAY:-}" ]; then
    echo "Running Vindelgang.scr /s on $DISPLAY; a key, a click or moving the mouse ends it." >&2
    "$VG_WINE" "$scr" /s || true
    vg_wine_stop
    exit 0
fi

shot=${VG_SHOT:-build/run-screenshot.png}
cleanup() {
    vg_wine_stop
    vg_xvfb_stop
}
trap cleanup EXIT
vg_xvfb_start "${VG_XVFB_DISPLAY:-77}" 1024x768x24
echo "No display: running Vindelgang.scr /s in Xvfb $DISPLAY for $seconds seconds" >&2
"$VG_WINE" "$scr" /s &
sleep "$seconds"
mkdir -p "$(dirname "$shot")"
/usr/bin/import -window root "$shot"
echo "Screenshot saved to $shot" >&2
