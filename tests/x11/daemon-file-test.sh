#!/usr/bin/env bash
# "Add to XScreenSaver" on odd but valid ~/.xscreensaver files, each checked against the
# X11 screen-saver daemon itself (Debian's xscreensaver, run as a user of its own): after
# the entry is added, the daemon's own reading of the file runs our entry when asked for
# the position the entry was added at (`xscreensaver-command -select N`).
#
#   tests/x11/daemon-file-test.sh ADD-PROGRAM CASES-FOLDER
#
# ADD-PROGRAM adds the entry to a file and prints its position; CASES-FOLDER holds the
# files (*.xscreensaver). The programs the files name are stand-ins that only say they
# ran. Needs root; exits 77 (skipped) otherwise or without the daemon.
set -euo pipefail
add=$(realpath "$1")
cases=$(realpath "$2")
user=vgsaver
defaults=/etc/X11/app-defaults/XScreenSaver

if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: needs root to run the daemon as a user of its own" >&2
    exit 77
fi
command -v xscreensaver >/dev/null || { echo "skipped: xscreensaver is not installed" >&2; exit 77; }
[ -f "$defaults" ] || { echo "skipped: no $defaults" >&2; exit 77; }
id "$user" >/dev/null 2>&1 || useradd --create-home --shell /bin/sh "$user"

work=$(mktemp -d /tmp/vg-daemon-files-XXXXXX)
chmod 755 "$work"
mkdir "$work/bin"
# A home of this run's own: the user's real one is shared with every other run of the
# daemon tests at the same moment, which would write their ~/.xscreensaver over ours.
home=$work/home
install -d -m 700 -o "$user" -g "$user" "$home"
xvfb_pid= daemon_pid=
cleanup() {
    local status=$?
    set +e
    if [ -n "$daemon_pid" ]; then kill "$daemon_pid" 2>/dev/null; wait "$daemon_pid" 2>/dev/null; fi
    stop_stand_ins
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }
# Ends the stand-ins the daemon started and has not ended itself. They note their
# process ids: once a stand-in has become "sleep", nothing else names it as ours.
stop_stand_ins() {
    local pid
    for pid in $(cat "$work/pids" 2>/dev/null); do kill "$pid" 2>/dev/null || true; done
    : >"$work/pids"
}

# Stand-ins: each writes its name to "ran" and waits to be ended.
for name in a b c d e vindelgang; do
    printf '#!/bin/sh\necho $$ >>%s/pids\necho %s >>%s/ran\nexec sleep 600\n' "$work" "$name" "$work" \
        >"$work/bin/$name"
    chmod 755 "$work/bin/$name"
done
touch "$work/ran" "$work/pids"
chmod 666 "$work/ran" "$work/pids"

Xvfb -displayfd 3 -screen 0 320x240x24 -nolisten tcp -noreset -ac 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 600); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
display=":$(head -n1 "$work/display")"

as_user() {
    setpriv --reuid="$user" --regid="$user" --init-groups \
        env -i HOME="$home" USER="$user" PATH="$work/bin:/usr/bin:/bin" DISPLAY="$display" "$@"
}

status=0
for file in "$cases"/*.xscreensaver; do
    name=$(basename "$file")
    cp "$file" "$home/.xscreensaver"
    position=$("$add" "$home/.xscreensaver" "$defaults") || { echo "FAILED: $name: not added"; status=1; continue; }
    chown "$user:" "$home/.xscreensaver"
    : >"$work/ran"
    as_user xscreensaver --no-splash >"$work/daemon.log" 2>&1 &
    daemon_pid=$!
    for _ in $(seq 600); do as_user xscreensaver-command -time >/dev/null 2>&1 && break; sleep 0.1; done
    as_user xscreensaver-command -select "$position" >/dev/null 2>&1 || true
    for _ in $(seq 600); do [ -s "$work/ran" ] && break; sleep 0.1; done
    ran=$(head -n1 "$work/ran")
    as_user xscreensaver-command -exit >/dev/null 2>&1 || true
    kill "$daemon_pid" 2>/dev/null || true
    wait "$daemon_pid" 2>/dev/null || true
    daemon_pid=
    stop_stand_ins
    if [ "$ran" = vindelgang ]; then
        echo "$name: the daemon runs the entry added at position $position"
    else
        echo "FAILED: $name: asked for position $position the daemon ran '${ran:-nothing}'"
        status=1
    fi
done
exit $status
