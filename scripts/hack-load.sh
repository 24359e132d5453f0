#!/usr/bin/env bash
# The Linux hack's processor share, measured: vindelgang --root in an Xvfb screen of
# 1920x1080 at depth 24, for a fixed time in each of three cases, its user and system time
# read from /proc before and after (and the X server's, which does the sending), and its
# frames a second (strace counts its timed waits). Also the wake-ups while every maze
# pauses (context switches of the process over a stretch of the pause; 0 wanted).
#
#   scripts/hack-load.sh [HACK] [SECONDS]
#
# HACK defaults to build/linux/hack/x11/vindelgang. Run it in a private namespace when
# other X servers run (see docs/DEVELOPMENT.md), e.g.
#   unshare -m -n bash -c 'ip link set lo up; mount -t tmpfs tmpfs /tmp; scripts/hack-load.sh'
# The figures are shares of one core over wall time; run the cases to compare in one go.
set -euo pipefail
cd "$(dirname "$0")/.."
hack=$(realpath "${1:-build/linux/hack/x11/vindelgang}")
seconds=${2:-20}
display=:71
folder=$(mktemp -d)
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$folder"' EXIT
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.05
done
: >"$folder/Vindelgang.ini"
ticks=$(getconf CLK_TCK)

# Processor ticks (user + system) of a process so far.
cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }
switches() {
    awk '/^voluntary_ctxt_switches|^nonvoluntary_ctxt_switches/ {n += $2} END {print n}' \
        "/proc/$1/status"
}

# frames PID: the hack's frames a second, over a second. Each turn of its loop runs the
# frame that is due and then sleeps in poll() until the next one, with a timeout; its
# waits for the X server's replies poll without one, so only the timed polls count.
frames() {
    local log=$folder/poll.log
    timeout -s INT 1 strace -qq -e trace=poll -o "$log" -p "$1" 2>/dev/null || true
    awk '/^poll\(/ && !/, -1\)/ { ++n } END { print n + 0 }' "$log"
}

# share NAME SETTLE WINDOW OPTIONS...: after SETTLE seconds the frames a second, then the
# share of a core over WINDOW seconds (without strace attached).
share() {
    local name=$1 settle=$2 window=$3
    shift 3
    DISPLAY=$display "$hack" --root --settings "$folder/Vindelgang.ini" --seed 7 "$@" &
    local pid=$!
    sleep "$settle"
    local before after serverBefore serverAfter rate
    rate=$(frames "$pid")
    before=$(cpu "$pid")
    serverBefore=$(cpu "$xvfb")
    sleep "$window"
    after=$(cpu "$pid")
    serverAfter=$(cpu "$xvfb")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    awk -v n="$name" -v t=$((after - before)) -v x=$((serverAfter - serverBefore)) \
        -v hz="$ticks" -v s="$window" -v f="$rate" \
        'BEGIN {printf "%-46s %6.2f %% of a core (the X server %.2f %%), %3d frames a second\n",
                n, 100 * t / hz / s, 100 * x / hz / s, f}'
}

share "defaults, drawing" 1 "$seconds"
share "Hastighed 6, no pause (new mazes at once)" 1 "$seconds" --speed 6 --pause-seconds 0
# Its maze is drawn in about seven seconds (a fixed number of cells a second), then it
# pauses: measured within the drawing.
share "Hastighed 6, 1-pixel cells and walls" 1 $((seconds < 4 ? seconds : 4)) --speed 6 \
    --cell-width 1 --cell-height 1 --wall 1
# More than the machine draws at the speed asked: the frames' share of time is the limit.
share "Hastighed 6, cells and walls of 100, no pause" 1 "$seconds" --speed 6 --cell-width 100 \
    --cell-height 100 --wall 100 --pause-seconds 0

# A small maze at the fastest speed is done within a second; then it pauses a minute.
DISPLAY=$display "$hack" --root --settings "$folder/Vindelgang.ini" --seed 7 --speed 6 \
    --cell-width 60 --cell-height 60 --pause-seconds 60 &
pid=$!
sleep 3
before=$(switches "$pid")
sleep "$seconds"
after=$(switches "$pid")
kill "$pid"
wait "$pid" 2>/dev/null || true
printf '%-44s %6d in %d s\n' "wake-ups while paused" $((after - before)) "$seconds"
