#!/usr/bin/env bash
# Builds Vindelgang, renders a maze with the default settings to a PNG and an animated GIF,
# and runs the screen saver.
#
#   scripts/run.sh [seconds]             the native Linux saver, vindelgang
#   scripts/run.sh --windows [seconds]   the Windows saver, Vindelgang.scr /s, under Wine
#   scripts/run.sh --web [port]          the browser page, built and served on localhost
#
# With a display ($DISPLAY set) the saver runs there: vindelgang in a window of its own
# (q, Esc or closing the window ends it), Vindelgang.scr full screen until a key, a click or
# a mouse movement. Without one it runs in a virtual X screen for `seconds` (default 8) and
# a screenshot of it is saved.
#
# Environment: VG_SKIP_BUILD=1 runs what is built (VG_SCR: which .scr); VG_SHOT names the
# screenshot (default build/run-screenshot.png); VG_XVFB_DISPLAY the virtual display number
# (default 77).
set -euo pipefail
cd "$(dirname "$0")/.."

if [ "${1:-}" = --web ]; then
    shift
    exec scripts/web.sh "$@"
fi

windows=0
if [ "${1:-}" = --windows ]; then
    windows=1
    shift
fi
seconds=${1:-8}
shot=${VG_SHOT:-build/run-screenshot.png}
hack=build/linux/hack/x11/vindelgang
scr=${VG_SCR:-build/mingw-x64/saver/win32/Vindelgang.scr}
if [ "${VG_SKIP_BUILD:-0}" != 1 ]; then
    scripts/install-deps.sh
    if [ "$windows" = 1 ]; then
        scripts/build.sh linux mingw-x64
    else
        scripts/build.sh linux
    fi
fi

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

. scripts/wine-env.sh   # the virtual X screen helpers, and Wine's set-up for --windows

if [ "$windows" = 0 ]; then
    echo "Built $hack" >&2
    settings=${XDG_CONFIG_HOME:-$HOME/.config}/vindelgang/Vindelgang.ini
    echo "Settings: $settings (change them with vindelgang-settings)" >&2
    if [ -n "${DISPLAY:-}" ]; then
        echo "Running vindelgang in a window on $DISPLAY; q, Esc or closing the window ends it." >&2
        "$hack" || true
        exit 0
    fi
    trap vg_xvfb_stop EXIT
    vg_xvfb_start "${VG_XVFB_DISPLAY:-77}" 1024x768x24
    echo "No display: running vindelgang --fullscreen in Xvfb $DISPLAY for $seconds seconds" >&2
    "$hack" --fullscreen &
    hack_pid=$!
    sleep "$seconds"
    mkdir -p "$(dirname "$shot")"
    /usr/bin/import -window root "$shot"
    kill "$hack_pid" && wait "$hack_pid" || true
    echo "Screenshot saved to $shot" >&2
    exit 0
fi

echo "Built $scr" >&2
vg_wine_env build/wineprefix-run
vg_wine_prefix_init

if [ -n "${DISPLAY:-}" ]; then
    echo "Running Vindelgang.scr /s on $DISPLAY; a key, a click or moving the mouse ends it." >&2
    "$VG_WINE" "$scr" /s || true
    vg_wine_stop
    exit 0
fi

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
