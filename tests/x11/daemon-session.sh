# shellcheck shell=bash
# What the tests that run the X11 screen-saver daemon itself (Debian's xscreensaver) share:
# the daemon runs as the unprivileged user it insists on, with a home of this run's own (the
# user's real one is shared with every other run of these tests at the same moment, which
# would write their ~/.xscreensaver over ours), on an Xvfb screen of its own. Sourced by
# such a test after it has read its arguments:
#
#   daemon_session NAME WxH   skips (77) unless root with the daemon installed; makes $work
#                             (/tmp/vg-NAME-*) and $home, starts Xvfb at WxH ($display)
#   as_user COMMAND...        COMMAND as the user, with $user_path before /usr/bin:/bin
#   start_daemon              the daemon started ($daemon_pid); whether it answers in time
#   stop_daemon               asked to exit, then ended
#   fail MESSAGE              the test fails with MESSAGE
#
# On exit the daemon and Xvfb are ended and $work removed, after the test's own
# end_of_test, if it defines one.

user=vgsaver
user_path=
xvfb_pid= daemon_pid=

fail() { echo "FAILED: $*" >&2; exit 1; }

end_session() {
    local status=$?
    set +e
    stop_daemon
    if declare -F end_of_test >/dev/null; then end_of_test; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
    rm -rf "$work"
    exit "$status"
}

daemon_session() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "skipped: needs root to run the daemon as a user of its own" >&2
        exit 77
    fi
    command -v xscreensaver >/dev/null || { echo "skipped: xscreensaver is not installed" >&2; exit 77; }
    id "$user" >/dev/null 2>&1 || useradd --create-home --shell /bin/sh "$user"

    work=$(mktemp -d "/tmp/vg-$1-XXXXXX")
    chmod 755 "$work"
    home=$work/home
    install -d -m 700 -o "$user" -g "$user" "$home"
    trap end_session EXIT

    # A virtual screen on a free display; -ac lets the other user connect.
    Xvfb -displayfd 3 -screen 0 "$2x24" -nolisten tcp -noreset -ac 3>"$work/display" 2>/dev/null &
    xvfb_pid=$!
    for _ in $(seq 600); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || fail "Xvfb did not start"
    display=":$(head -n1 "$work/display")"
}

as_user() {
    setpriv --reuid="$user" --regid="$user" --init-groups \
        env -i HOME="$home" USER="$user" PATH="${user_path:+$user_path:}/usr/bin:/bin" \
        DISPLAY="$display" "$@"
}

start_daemon() {
    as_user xscreensaver --no-splash >"$work/daemon.log" 2>&1 &
    daemon_pid=$!
    for _ in $(seq 600); do as_user xscreensaver-command -time >/dev/null 2>&1 && return 0; sleep 0.1; done
    return 1
}

stop_daemon() {
    [ -n "$daemon_pid" ] || return 0
    as_user xscreensaver-command -exit >/dev/null 2>&1 || true
    kill "$daemon_pid" 2>/dev/null || true
    wait "$daemon_pid" 2>/dev/null || true
    daemon_pid=
}
