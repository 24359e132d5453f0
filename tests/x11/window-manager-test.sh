#!/usr/bin/env bash
# The full-screen hack under real window managers on an X server with two real outputs
# of different sizes (TigerVNC's Xvnc, given two screens as a VNC viewer over two
# monitors gives them): every monitor shows a whole maze, the render tool's pixels, and a
# key, a button or a pointer motion on either monitor ends it.
#
#   tests/x11/window-manager-test.sh HACK RENDER [SHOTS-FOLDER]
#
# Exits 77 (skipped) when Xvnc or a window manager is not installed.
set -euo pipefail
hack=$(realpath "$1")
render=$(realpath "$2")
shots=${3:-}
here=$(dirname "$(realpath "$0")")

for program in Xvnc openbox xfwm4 dbus-daemon xdotool xprop /usr/bin/import /usr/bin/compare; do
    command -v "$program" >/dev/null || { echo "skipped: $program is not installed" >&2; exit 77; }
done

work=$(mktemp -d /tmp/vg-wm-XXXXXX)
server_pid= manager_pid= hack_pid= bus_pid=
stop() {
    local pid
    for pid in "$@"; do
        if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
    done
}
cleanup() {
    local status=$?
    set +e
    stop "$hack_pid" "$manager_pid" "$server_pid"
    [ -z "$bus_pid" ] || kill "$bus_pid" 2>/dev/null
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }
# Waits (generously: CI machines are busy) until the command succeeds.
wait_for() {
    local what="$1"
    shift
    for _ in $(seq 600); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
    fail "$what"
}

# The mazes each monitor must show: the first monitor's with the given seed, the
# second's with the seed that follows it in the program's generator.
second_seed=$(((21 * 134775813 + 1) % 4294967296))
"$render" --seed 21 --size 1000x600 --steps 400 --out "$work/left.ppm" 2>/dev/null
"$render" --seed "$second_seed" --size 600x400 --steps 400 --out "$work/right.ppm" 2>/dev/null

differences() {  # FILE-A FILE-B: how many pixels differ
    /usr/bin/compare -metric AE "$1" "$2" null: 2>&1 || true
}
shows_mazes() {
    /usr/bin/import -display "$display" -window root "$work/shot.png" 2>/dev/null || return 1
    /usr/bin/convert "$work/shot.png" -crop 1000x600+0+0 +repage "$work/shown-left.ppm"
    /usr/bin/convert "$work/shot.png" -crop 600x400+1000+0 +repage "$work/shown-right.ppm"
    [ "$(differences "$work/shown-left.ppm" "$work/left.ppm")" = 0 ] &&
        [ "$(differences "$work/shown-right.ppm" "$work/right.ppm")" = 0 ]
}
# The hack's windows that are mapped (one per monitor while it runs).
hack_windows() {
    DISPLAY=$display xdotool search --onlyvisible --classname '^vindelgang$' 2>/dev/null | wc -l
}
hack_shows_windows() { [ "$(hack_windows)" -gt 0 ]; }
hack_windows_gone() { [ "$(hack_windows)" = 0 ]; }
running_manager() {
    local check
    check=$(xprop -display "$display" -root _NET_SUPPORTING_WM_CHECK) || return 1
    [[ "$check" == *"window id"* ]]
}

for manager in openbox xfwm4; do
    echo "== $manager" >&2
    # The file is made afresh, so that it holds this server's number once it is not empty.
    rm -f "$work/display"
    Xvnc -displayfd 3 -geometry 1600x600 -depth 24 -SecurityTypes None -rfbport -1 \
        -rfbunixpath "$work/vnc" -nolisten tcp 3>"$work/display" 2>"$work/xvnc.log" &
    server_pid=$!
    wait_for "Xvnc did not start" test -s "$work/display"
    display=":$(head -n1 "$work/display")"
    "$here/rfb-client.py" screens "$work/vnc" 1000x600+0+0 600x400+1000+0
    DISPLAY=$display xrandr --output VNC-0 --primary
    # What desktops see: GTK (and so xfwm4 and its panel) counts two monitors.
    monitors=$(DISPLAY=$display /usr/bin/python3 -c 'import gi; gi.require_version("Gdk", "3.0")
from gi.repository import Gdk; print(Gdk.Display.get_default().get_n_monitors())')
    [ "$monitors" = 2 ] || fail "GTK sees $monitors monitors instead of 2"

    case $manager in
        openbox) DISPLAY=$display openbox --config-file /dev/null 2>"$work/wm.log" & ;;
        # xfwm4 reads its settings through xfconf, which wants a session bus.
        xfwm4)
            bus=$(dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1)
            bus_pid=$(sed -n 2p <<<"$bus")
            DBUS_SESSION_BUS_ADDRESS=$(head -n1 <<<"$bus") DISPLAY=$display \
                xfwm4 --compositor=off 2>"$work/wm.log" &
            ;;
    esac
    manager_pid=$!
    wait_for "$manager did not start" running_manager

    # name, then xdotool's arguments: a key, a button and a pointer motion on the second
    # monitor (the first motion only anchors; the next, a few pixels away, ends it).
    cases=(
        "a key|key space"
        "a button on the second monitor|mousemove 1300 200 sleep 0.5 click 1"
        "a pointer motion on the second monitor|mousemove 1300 200 sleep 0.5 mousemove 1310 210"
    )
    first=1
    for entry in "${cases[@]}"; do
        name=${entry%%|*}
        read -ra input <<<"${entry#*|}"
        echo "-- ended by $name" >&2
        DISPLAY=$display "$hack" --fullscreen --seed 21 --steps 400 2>"$work/hack.log" &
        hack_pid=$!
        # Its own windows first: the screen may still show the last run's mazes until the
        # server has taken that run's windows away.
        wait_for "$manager: the hack mapped no window" hack_shows_windows
        for _ in $(seq 600); do shows_mazes && break; sleep 0.1; done
        if [ -n "$shots" ] && [ $first = 1 ]; then
            mkdir -p "$shots"
            cp "$work/shot.png" "$shots/$manager.png"
        fi
        first=0
        shows_mazes || fail "$manager: the monitors do not show their whole mazes" \
            "(left $(differences "$work/shown-left.ppm" "$work/left.ppm")," \
            "right $(differences "$work/shown-right.ppm" "$work/right.ppm") pixels differ)"
        kill -0 "$hack_pid" 2>/dev/null || fail "$manager: the hack ended by itself"
        DISPLAY=$display xdotool "${input[@]}"
        for _ in $(seq 600); do kill -0 "$hack_pid" 2>/dev/null || break; sleep 0.1; done
        kill -0 "$hack_pid" 2>/dev/null && fail "$manager: $name did not end the hack"
        status=0
        wait "$hack_pid" || status=$?
        hack_pid=
        [ $status = 0 ] || fail "$manager: the hack ended with status $status"
        wait_for "$manager: the hack's windows stayed after it ended" hack_windows_gone
    done
    stop "$manager_pid" "$server_pid"
    manager_pid= server_pid=
done
echo "window managers: every monitor showed its whole maze and every input ended the hack" >&2
