#!/usr/bin/env bash
# The full-screen hack under GNOME's compositor, headless mutter with one virtual monitor
# and no Xwayland: without the layer shell the hack makes a window full screen on the
# output, which a pointer motion (mutter's remote-desktop input) ends; and
# `vindelgang --idle` starts it from mutter's idle monitor on the session bus. mutter
# offers a headless client no screenshot, so the size the window was given stands for
# its pixels here (sway's test compares those).
#
#   tests/wayland/mutter-test.sh HACK
#
# Needs root (it runs mutter as the user "vgsaver"); exits 77 (skipped) otherwise.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
. "$here/compositor-support.sh"
enter_private_namespace "$@"
hack=$(realpath "$1")
for program in mutter dbus-daemon /usr/bin/python3; do
    command -v "$program" >/dev/null || { echo "skipped: $program is not installed" >&2; exit 77; }
done
make_user

make_work mutter "$hack"
bus_pid= mutter_pid= hack_pid=
cleanup() {
    local status=$? pid
    set +e
    for pid in "$hack_pid" "$mutter_pid" "$bus_pid"; do
        if [ -n "$pid" ]; then kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; fi
    done
    if [ $status != 0 ]; then
        echo "--- mutter's log" >&2; grep -v WARNING "$work/mutter.log" | tail -20 >&2
        echo "--- the hack's log" >&2; cat "$work/hack.log" >&2
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT

# Runs a program as the user in place of the (sub)shell, so that a backgrounded call's $! is
# the program's own process id; as_user waits for it in a subshell of its own.
run_as_user() {
    exec setpriv --reuid="$user" --regid="$user" --init-groups env -i HOME="$work" PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$runtime" \
        DBUS_SESSION_BUS_ADDRESS="unix:path=$runtime/bus" WAYLAND_DISPLAY=wayland-1 "$@"
}
as_user() { (run_as_user "$@"); }
run_as_user dbus-daemon --session --nofork --nopidfile --address="unix:path=$runtime/bus" \
    >/dev/null 2>&1 &
bus_pid=$!
wait_for "the session bus did not start" test -S "$runtime/bus"
run_as_user mutter --headless --wayland --no-x11 --virtual-monitor 800x600 \
    --wayland-display=wayland-1 >"$work/mutter.log" 2>&1 &
mutter_pid=$!
wait_for "mutter did not start" test -S "$runtime/wayland-1"

shown() { grep -q "a window of 800x600 on the output at 0,0" "$work/hack.log"; }
ended() { ! kill -0 "$hack_pid" 2>/dev/null; }

# mutter adds the remote-desktop session's devices a moment after it starts and takes
# them away when it stops: each session waits a little and is made again until the
# input has arrived.
# (Keys are not tried: headless mutter gives the window no keyboard focus, so they never
# reach it.)
cases=(
    "a pointer motion|wait:0.5 move:1,1 wait:0.5 move:10,10 wait:0.5"
)
for entry in "${cases[@]}"; do
    name=${entry%%|*}
    read -ra input <<<"${entry#*|}"
    echo "-- a window full screen on the output, ended by $name" >&2
    run_as_user "$work/vindelgang" --fullscreen --verbose --seed 21 --steps 400 \
        >"$work/hack.log" 2>&1 &
    hack_pid=$!
    wait_for "no window full screen on the output" shown
    ended && fail "the hack ended by itself"
    for _ in $(seq 30); do as_user "$here/mutter-input.py" "${input[@]}"; ended && break; done
    wait_for "$name did not end the hack" ended
    status=0
    wait "$hack_pid" || status=$?
    hack_pid=
    [ $status = 0 ] || fail "the hack ended with status $status"
done

echo "-- started by mutter's idle monitor" >&2
run_as_user "$work/vindelgang" --idle --idle-after 2 --verbose --seed 21 --steps 400 \
    >"$work/hack.log" 2>&1 &
hack_pid=$!
wait_for "idle time did not start the saver" shown
ended && fail "the idle runner ended"
kill "$hack_pid"
wait "$hack_pid" 2>/dev/null || true
hack_pid=
echo "mutter: a window full screen on the output, ended by a pointer motion;" \
    "idle time from the session bus started it" >&2
