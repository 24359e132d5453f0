#!/usr/bin/env bash
# The hack under the X11 screen-saver daemon itself (Debian's xscreensaver), run as an
# unprivileged user as it insists: activating shows the maze, deactivating ends the hack.
#
#   tests/x11/daemon-test.sh HACK [SCREENSHOT.png]
#
# Needs root (it makes the user "vgsaver" when missing); exits 77 (skipped) otherwise.
set -euo pipefail
hack=$(realpath "$1")
shot=${2:-}
# shellcheck source=tests/x11/daemon-session.sh
. "$(dirname "$0")/daemon-session.sh"
daemon_session daemon 800x600

# Whether process $1 still runs. One that has ended but waits for its parent to collect it
# (state Z) does not: when the daemon's helper that started the hack ends first, the hack
# is handed to process 1, which on some machines (containers) never collects it.
running() {
    local state
    state=$(sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f1) || return 1
    [ -n "$state" ] && [ "$state" != Z ] && [ "$state" != X ]
}

# The hack where the user can run it, whoever owns the build tree.
install -m 755 "$hack" "$work/vindelgang"

# The user's daemon settings: Vindelgang the one hack, no lock, no fading.
cat >"$home/.xscreensaver" <<EOT
mode:		one
selected:	0
lock:		False
splash:		False
fade:		False
unfade:		False
timeout:	0:30:00
programs:							      \\
  "Vindelgang"  $work/vindelgang --root \\n\\

EOT
chown "$user:" "$home/.xscreensaver"

start_daemon || fail "the daemon did not answer"

as_user xscreensaver-command -activate >/dev/null
hack_pid=
for _ in $(seq 600); do
    hack_pid=$(pgrep -u "$user" -f "^$work/vindelgang" || true)
    [ -n "$hack_pid" ] && break
    sleep 0.1
done
[ -n "$hack_pid" ] || fail "activating started no hack"
echo "the daemon runs the hack as pid $hack_pid, nice $(ps -o ni= -p "$hack_pid" | tr -d ' ')"

# The maze on screen: many colours where the blank screen has one.
colours=0
for _ in $(seq 300); do
    sleep 0.2
    DISPLAY=$display /usr/bin/import -window root "$work/shot.png"
    colours=$(/usr/bin/convert "$work/shot.png" -format %k info:)
    [ "$colours" -gt 20 ] && break
done
[ -n "$shot" ] && cp "$work/shot.png" "$shot"
[ "$colours" -gt 20 ] || fail "the screen shows $colours colours, no maze"
echo "activated: the screen shows a maze ($colours colours)"

as_user xscreensaver-command -deactivate >/dev/null
for _ in $(seq 600); do running "$hack_pid" || break; sleep 0.1; done
running "$hack_pid" && fail "the hack still runs after deactivating ($(ps -o stat=,ppid=,args= -p "$hack_pid"))"
echo "deactivated: the hack has ended"
stop_daemon
