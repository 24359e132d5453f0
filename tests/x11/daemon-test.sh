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
user=vgsaver

if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: needs root to run the daemon as a user of its own" >&2
    exit 77
fi
command -v xscreensaver >/dev/null || { echo "skipped: xscreensaver is not installed" >&2; exit 77; }
id "$user" >/dev/null 2>&1 || useradd --create-home --shell /bin/sh "$user"

work=$(mktemp -d /tmp/vg-daemon-XXXXXX)
chmod 755 "$work"
# A home of this run's own: the user's real one is shared with every other run of the
# daemon tests at the same moment, which would write their ~/.xscreensaver over ours.
home=$work/home
install -d -m 700 -o "$user" -g "$user" "$home"
xvfb_pid= daemon_pid=
cleanup() {
    local status=$?
    set +e
    if [ -n "$daemon_pid" ]; then kill "$daemon_pid" 2>/dev/null; wait "$daemon_pid" 2>/dev/null; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }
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

# A virtual screen on a free display; -ac lets the other user connect.
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset -ac 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 600); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
display=":$(head -n1 "$work/display")"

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

as_user() {
    setpriv --reuid="$user" --regid="$user" --init-groups \
        env -i HOME="$home" USER="$user" PATH=/usr/bin:/bin DISPLAY="$display" "$@"
}
as_user xscreensaver --no-splash >"$work/daemon.log" 2>&1 &
daemon_pid=$!
for _ in $(seq 600); do as_user xscreensaver-command -time >/dev/null 2>&1 && break; sleep 0.1; done
as_user xscreensaver-command -time >/dev/null 2>&1 || fail "the daemon did not answer"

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
as_user xscreensaver-command -exit >/dev/null 2>&1 || true
