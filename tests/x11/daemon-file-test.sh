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
defaults=/etc/X11/app-defaults/XScreenSaver
[ -f "$defaults" ] || { echo "skipped: no $defaults" >&2; exit 77; }
# shellcheck source=tests/x11/daemon-session.sh
. "$(dirname "$0")/daemon-session.sh"
daemon_session daemon-files 320x240
mkdir "$work/bin"
user_path=$work/bin
end_of_test() { stop_stand_ins; }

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

status=0
for file in "$cases"/*.xscreensaver; do
    name=$(basename "$file")
    cp "$file" "$home/.xscreensaver"
    position=$("$add" "$home/.xscreensaver" "$defaults") || { echo "FAILED: $name: not added"; status=1; continue; }
    chown "$user:" "$home/.xscreensaver"
    : >"$work/ran"
    start_daemon || true
    as_user xscreensaver-command -select "$position" >/dev/null 2>&1 || true
    for _ in $(seq 600); do [ -s "$work/ran" ] && break; sleep 0.1; done
    ran=$(head -n1 "$work/ran")
    stop_daemon
    stop_stand_ins
    if [ "$ran" = vindelgang ]; then
        echo "$name: the daemon runs the entry added at position $position"
    else
        echo "FAILED: $name: asked for position $position the daemon ran '${ran:-nothing}'"
        status=1
    fi
done
exit $status
