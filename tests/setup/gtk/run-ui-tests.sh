#!/usr/bin/env bash
# Runs the settings program's interface tests in an X server and session bus of
# their own: run-ui-tests.sh SETTINGS_PROGRAM WRITE_SETTINGS_REFERENCE [HACK] [unittest args]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
export VG_SETTINGS_PROGRAM="$1" VG_WRITE_SETTINGS="$2" VG_HACK="${3:-}"
shift 3 || shift $#
export VG_STAND_IN_HACK="$here/stand_in_hack.py"

# Xvfb picks a free display and tells its number; it is ended with this script.
display_file="$(mktemp)"
# The accessibility bus puts its socket in XDG_RUNTIME_DIR (else in ~/.cache), named after
# the display: a folder of this run's own, so that runs beside it (in other mount
# namespaces, with the same display number) never share one bus.
runtime_dir="$(mktemp -d)"
export XDG_RUNTIME_DIR="$runtime_dir"
# A home and caches of the run's own too: the toolkit and the accessibility services
# keep files there that a run beside this one must not see or change.
mkdir "$runtime_dir/home"
export HOME="$runtime_dir/home" XDG_CACHE_HOME="$runtime_dir/home/.cache" \
    XDG_CONFIG_HOME="$runtime_dir/home/.config" XDG_DATA_HOME="$runtime_dir/home/.local/share"
Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wait $xvfb 2>/dev/null; rm -rf "$display_file" "$runtime_dir"' EXIT
for _ in $(seq 600); do
    [ -s "$display_file" ] && break
    sleep 0.1
done
export DISPLAY=":$(cat "$display_file")"
# The colour chooser's buttons are found by their English names.
export LC_ALL=C.UTF-8 LANGUAGE=
unset GTK_MODULES NO_AT_BRIDGE
# Under the sanitizers the toolkit's own caches would count as leaks at exit.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
# The system's Python, where the accessibility bindings are installed.
dbus-run-session -- /usr/bin/python3 -u -W ignore::DeprecationWarning \
    "$here/settings_ui_test.py" "$@" 2>&1 |
    grep --line-buffered -v -e "^dbus-daemon\[" -e "^SpiRegistry daemon"
exit "${PIPESTATUS[0]}"
