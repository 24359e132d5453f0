# Shared by the compositor tests: a private namespace, the user the compositors run as,
# waiting and comparing pictures. Sourced, not run.

# Compositors refuse root, and their sockets and Xwayland's display numbers must not
# meet those of other tests: re-run the calling script as root in mount and network
# namespaces of its own with a /tmp of its own, or skip (77) when that is not possible.
# The script also gets a process namespace of its own whose first process it is: when it
# ends, however it ends (a failure, a timeout that kills it), every process it started
# (the compositor and what the compositor started in turn) is ended with it.
enter_private_namespace() {
    if [ "$(id -u)" -ne 0 ]; then
        echo "skipped: needs root to run compositors as a user of their own" >&2
        exit 77
    fi
    if [ -z "${VG_PRIVATE_NAMESPACE:-}" ]; then
        exec unshare -m -n -p --kill-child --mount-proc env VG_PRIVATE_NAMESPACE=1 bash -c \
            'ip link set lo up 2>/dev/null; mount -t tmpfs tmpfs /tmp && exec "$0" "$@"' "$0" "$@"
    fi
}

# Tests run programs as this user with setpriv, which becomes the program itself (runuser
# would stay between as its parent), so a process id the test keeps is the program's.
user=vgsaver
make_user() {
    id "$user" >/dev/null 2>&1 || useradd --create-home --shell /bin/sh "$user"
}

# This run's folder, $work (/tmp/vg-NAME-*), with the user's runtime folder, $runtime, and
# the hack copied where the user can run it ($work/vindelgang): make_work NAME HACK.
make_work() {
    work=$(mktemp -d "/tmp/vg-$1-XXXXXX")
    chmod 755 "$work"
    runtime=$work/runtime
    mkdir -m 700 "$runtime"
    chown "$user:" "$runtime"
    install -m 755 "$2" "$work/vindelgang"
}

fail() { echo "FAILED: $*" >&2; exit 1; }

# Waits (generously: CI machines are busy) until the command succeeds.
wait_for() {
    local what="$1"
    shift
    for _ in $(seq 600); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
    fail "$what"
}

# How many pixels of two pictures differ.
differences() {
    /usr/bin/compare -metric AE "$1" "$2" null: 2>&1 || true
}
same_picture() {
    [ "$(differences "$1" "$2")" = 0 ]
}
