#!/usr/bin/env bash
# The full-screen hack natively on Wayland under headless sway (no Xwayland at all), with
# two outputs of different sizes and a bar: it covers both outputs with layer-shell
# overlay surfaces, bar included, the render tool's pixels on each; a key or a pointer
# motion on either output ends it; an output added while it runs gets a maze of its own.
#
#   tests/wayland/sway-test.sh HACK RENDER [SHOTS-FOLDER]
#
# Needs root (it runs sway as the user "vgsaver"); exits 77 (skipped) otherwise.
set -euo pipefail
here=$(dirname "$(realpath "$0")")
. "$here/compositor-support.sh"
enter_private_namespace "$@"
hack=$(realpath "$1")
render=$(realpath "$2")
shots=${3:-}
for program in sway swaymsg grim wtype wayvnc /usr/bin/compare; do
    command -v "$program" >/dev/null || { echo "skipped: $program is not installed" >&2; exit 77; }
done
make_user

make_work sway "$hack"
sway_pid= hack_pid=
vnc_pids=()
cleanup() {
    local status=$? pid
    set +e
    if [ $status != 0 ]; then
        for pid in "${vnc_pids[@]}"; do
            if ! kill -0 "$pid" 2>/dev/null; then
                wait "$pid" 2>/dev/null
                echo "--- wayvnc ($pid) had ended with status $?" >&2
            fi
        done
    fi
    for pid in "$hack_pid" "${vnc_pids[@]}" "$sway_pid"; do
        if [ -n "$pid" ]; then kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; fi
    done
    if [ $status != 0 ]; then
        echo "--- sway's log" >&2; tail -20 "$work/sway.log" >&2
        echo "--- the hack's log" >&2; cat "$work/hack.log" >&2
        for log in "$work"/wayvnc-*.log; do
            [ -s "$log" ] && { echo "--- $(basename "$log" .log)'s log" >&2; tail -20 "$log" >&2; }
        done
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT

# A red bar at the top of the first output, so that covering it shows.
cat >"$work/config" <<EOT
xwayland disable
output HEADLESS-1 resolution 1000x600 position 0 0
output HEADLESS-2 resolution 600x400 position 1000 0
output HEADLESS-3 resolution 400x300 position 0 600
bar {
    position top
    output HEADLESS-1
    status_command while :; do echo bar; sleep 1000; done
    colors {
        background #ff0000
    }
}
EOT
# Runs a program as the user in place of the (sub)shell, so that a backgrounded call's $! is
# the program's own process id; as_user waits for it in a subshell of its own.
run_as_user() {
    exec setpriv --reuid="$user" --regid="$user" --init-groups env -i HOME="$work" PATH=/usr/bin:/bin XDG_RUNTIME_DIR="$runtime" \
        WAYLAND_DISPLAY=wayland-1 SWAYSOCK="$runtime/sway.sock" "$@"
}
as_user() { (run_as_user "$@"); }
run_as_user WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
    sway -c "$work/config" >"$work/sway.log" 2>&1 &
sway_pid=$!
wait_for "sway did not start" test -S "$runtime/wayland-1"
# sway makes its control socket where SWAYSOCK says.
wait_for "sway's control socket did not come" test -S "$runtime/sway.sock"
as_user swaymsg create_output >/dev/null
outputs() { as_user swaymsg -t get_outputs -r | grep -c '"name": "HEADLESS-'; }
has_outputs() { [ "$(outputs)" = "$1" ]; }
wait_for "the second output did not come" has_outputs 2

# What each output must show: the first output's maze with the seed given, the second's
# with the one that follows it, the third's (added later) with the one after.
seed2=$(((21 * 134775813 + 1) % 4294967296))
seed3=$(((seed2 * 134775813 + 1) % 4294967296))
"$render" --seed 21 --size 1000x600 --steps 400 --out "$work/one.ppm" 2>/dev/null
"$render" --seed "$seed2" --size 600x400 --steps 400 --out "$work/two.ppm" 2>/dev/null
"$render" --seed "$seed3" --size 400x300 --steps 400 --out "$work/three.ppm" 2>/dev/null

shot() {  # OUTPUT FILE
    as_user grim -t ppm -o "$1" - >"$2" 2>/dev/null
}
shows() {  # OUTPUT EXPECTED
    shot "$1" "$work/shown.ppm" && same_picture "$work/shown.ppm" "$2"
}
# The bar is there before the saver covers it.
bar_shows() {
    shot HEADLESS-1 "$work/bar.ppm" &&
        [ "$(/usr/bin/convert "$work/bar.ppm" -crop 1x1+500+5 -format '%[hex:p{0,0}]' info:)" = FF0000 ]
}
wait_for "sway's bar does not show" bar_shows

# wayvnc gives each output a virtual pointer and keyboard.
for output in HEADLESS-1 HEADLESS-2; do
    # With SIGPIPE ignored: wayvnc otherwise dies of it (status 141) when a client hangs up.
    (
        trap '' PIPE
        run_as_user wayvnc -L info -u -o "$output" "$runtime/vnc-$output" >"$work/wayvnc-$output.log" 2>&1
    ) &
    vnc_pids+=($!)
done
wait_for "wayvnc did not start" test -S "$runtime/vnc-HEADLESS-2"

# Waits until two outputs show their pictures, or time runs out: OUTPUT EXPECTED OUTPUT EXPECTED.
await_both() {
    for _ in $(seq 600); do
        shows "$1" "$2" && shows "$3" "$4" && return 0
        sleep 0.1
    done
    return 1
}
start_hack() {
    run_as_user "$work/vindelgang" --fullscreen --verbose --seed 21 --steps 400 >"$work/hack.log" 2>&1 &
    hack_pid=$!
    await_both HEADLESS-1 "$work/one.ppm" HEADLESS-2 "$work/two.ppm" && return 0
    [ -z "$shots" ] || cp "$work/shown.ppm" "$shots/failed-look.ppm"
    fail "the outputs do not show their mazes" \
        "($(differences "$work/shown.ppm" "$work/two.ppm") pixels of the last look differ)"
}
stop_hack() {
    kill "$hack_pid"
    wait "$hack_pid" 2>/dev/null || true
    hack_pid=
}
ended() { ! kill -0 "$hack_pid" 2>/dev/null; }
end_status() {
    local status=0
    wait "$hack_pid" || status=$?
    hack_pid=
    [ $status = 0 ] || fail "the hack ended with status $status"
}

# name | how: wtype's arguments or the output whose wayvnc takes rfb-client's actions.
cases=(
    "a key|wtype -s 500 x"
    "a pointer motion on the first output|vnc HEADLESS-1 move:300,300 wait:0.5 move:310,310"
    "a pointer motion on the second output|vnc HEADLESS-2 move:100,100 wait:0.5 move:110,110"
    "a button on the second output|vnc HEADLESS-2 click:200,200"
)
first=1
for entry in "${cases[@]}"; do
    name=${entry%%|*}
    read -ra how <<<"${entry#*|}"
    echo "-- ended by $name" >&2
    start_hack
    if [ $first = 1 ] && [ -n "$shots" ]; then
        mkdir -p "$shots"
        as_user grim - >"$shots/sway.png"
    fi
    first=0
    ended && fail "the hack ended by itself"
    if [ "${how[0]}" = vnc ]; then
        "$here/../x11/rfb-client.py" input "$runtime/vnc-${how[1]}" "${how[@]:2}"
    else
        # wtype's first key can be lost while the compositor takes up its keymap: it
        # types until the hack ends.
        for _ in $(seq 60); do as_user "${how[@]}"; ended && break; sleep 0.5; done
    fi
    wait_for "$name did not end the hack" ended
    end_status
done

# The windows that compositors without the layer shell get, one full screen on each
# output; the compositor closing one (swaymsg kill) ends the run cleanly.
echo "-- windows full screen on each output, one closed by the compositor" >&2
run_as_user "$work/vindelgang" --fullscreen --wayland-windows --seed 21 --steps 400 \
    >"$work/hack.log" 2>&1 &
hack_pid=$!
# The outputs that hold a full-screen window of the hack, from sway's tree.
fullscreen_outputs() {
    as_user swaymsg -t get_tree -r | /usr/bin/python3 -c '
import json, sys
def views(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from views(child)
names = set()
for output in json.load(sys.stdin)["nodes"]:
    if any(v.get("app_id") == "vindelgang" and v.get("fullscreen_mode") == 1 for v in views(output)):
        names.add(output["name"])
print(" ".join(sorted(names)))'
}
both_fullscreen() { [ "$(fullscreen_outputs)" = "HEADLESS-1 HEADLESS-2" ]; }
wait_for "the windows are not full screen on both outputs" both_fullscreen
# A window can be configured more than once (tiled first, then full screen): the mazes
# must follow the last size.
# sway 1.7 under load can leave damage it was sent for a window just made full screen
# unpainted on the output (the hack's buffers then hold the whole maze, and a frame callback
# has come, but the screen shows an older state until the output is repainted). Changing the
# output's background, which the windows cover, makes sway repaint the whole output from the
# buffers it holds, so the pixels compared are still exactly what the hack committed.
repaint_outputs() {
    local output
    for output in HEADLESS-1 HEADLESS-2; do
        as_user swaymsg output "$output" background "#$1" solid_color >/dev/null 2>&1 || true
    done
}
for attempt in $(seq 600); do
    shows HEADLESS-1 "$work/one.ppm" && shows HEADLESS-2 "$work/two.ppm" && break
    if [ $((attempt % 20)) = 0 ]; then repaint_outputs "$(printf '%06x' "$attempt")"; fi
    sleep 0.1
done
shows HEADLESS-1 "$work/one.ppm" || fail "the windows do not show the first output's maze"
shows HEADLESS-2 "$work/two.ppm" || fail "the windows do not show the second output's maze"
if [ -n "$shots" ]; then as_user grim - >"$shots/sway-windows.png"; fi
as_user swaymsg '[app_id="vindelgang"] kill' >/dev/null
wait_for "closing a window did not end the run" ended
end_status

# Skaerme 1, one maze over all outputs: each output shows its part of the maze of the
# outputs' bounding box, as on X11.
echo "-- one maze over both outputs" >&2
"$render" --seed 21 --size 1600x600 --steps 600 --out "$work/spanned.ppm" 2>/dev/null
/usr/bin/convert "$work/spanned.ppm" -crop 1000x600+0+0 +repage "$work/spanned-one.ppm"
/usr/bin/convert "$work/spanned.ppm" -crop 600x400+1000+0 +repage "$work/spanned-two.ppm"
printf '[Vindelgang]\r\nSkaerme=1\r\n' >"$work/spanned.ini"
chmod 644 "$work/spanned.ini"
run_as_user "$work/vindelgang" --fullscreen --settings "$work/spanned.ini" --seed 21 --steps 600 \
    >"$work/hack.log" 2>&1 &
hack_pid=$!
await_both HEADLESS-1 "$work/spanned-one.ppm" HEADLESS-2 "$work/spanned-two.ppm" || true
shows HEADLESS-1 "$work/spanned-one.ppm" || fail "the first output does not show its part of the one maze"
shows HEADLESS-2 "$work/spanned-two.ppm" || fail "the second output does not show its part of the one maze"
stop_hack

# An output of scale 2: its surface gets buffers of device pixels, so its maze is the one
# of its full device size with 1-pixel details still one device pixel.
echo "-- an output's scale changed while it runs" >&2
start_hack
as_user swaymsg output HEADLESS-2 scale 2 >/dev/null
# The pictures are the same before and after: first the surface must have its new size.
wait_for "the output's surface did not get its scaled size" \
    grep -q "an overlay surface of 300x200 on the output at 1000,0" "$work/hack.log"
await_both HEADLESS-2 "$work/two.ppm" HEADLESS-1 "$work/one.ppm" || true
shows HEADLESS-2 "$work/two.ppm" || fail "the output of scale 2 does not show its maze in device pixels"
if [ -n "$shots" ]; then shot HEADLESS-2 "$shots/sway-scale2.ppm"; fi
stop_hack
as_user swaymsg output HEADLESS-2 scale 1 >/dev/null

echo "-- an output added while it runs" >&2
start_hack
as_user swaymsg create_output >/dev/null
wait_for "the third output did not come" has_outputs 3
await_both HEADLESS-3 "$work/three.ppm" HEADLESS-1 "$work/one.ppm" || true
shows HEADLESS-3 "$work/three.ppm" || fail "the added output does not show a maze of its own"
shows HEADLESS-1 "$work/one.ppm" || fail "the first output does not show its maze again"
ended && fail "the hack ended when an output came"
stop_hack

# --idle: the compositor's idle notification starts the saver; a key ends the saver, not
# the runner; the next idle time starts it again. The idle time must be longer than the
# test takes to see the bar again.
echo "-- started by idle time, twice" >&2
run_as_user "$work/vindelgang" --idle --idle-after 4 --seed 21 --steps 400 >"$work/hack.log" 2>&1 &
hack_pid=$!
for round in 1 2; do
    wait_for "round $round: idle time did not start the saver" shows HEADLESS-3 "$work/three.ppm"
    for _ in $(seq 60); do as_user wtype -s 500 x; bar_shows && break; sleep 0.5; done
    wait_for "round $round: a key did not end the saver" bar_shows
    ended && fail "round $round: the idle runner ended with the saver"
done
stop_hack
echo "sway: both outputs natively covered with the render tool's mazes, every input ended it;" \
    "idle time started it" >&2
