#!/usr/bin/env bash
# One version everywhere: each program answers --version without a display with its name and
# the project's version, and each manual page names the same version.
#
#   tests/x11/version-test.sh VERSION PROGRAM... -- MANUAL_PAGE.gz...
set -uo pipefail
version=$1
shift
failed=0
while (($#)) && [ "$1" != -- ]; do
    program=$1
    shift
    answer=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version 2>&1)
    expected="$(basename "$program") $version"
    if [ "$answer" = "$expected" ]; then
        echo "ok: $answer"
    else
        echo "FAILED: $program --version says '$answer', not '$expected'"
        failed=1
    fi
done
shift
for page in "$@"; do
    heading=$(gzip -dc "$page" | grep -m1 '^\.TH ')
    if [[ "$heading" == *"\"Vindelgang $version\""* ]]; then
        echo "ok: $(basename "$page"): $heading"
    else
        echo "FAILED: $(basename "$page") has '$heading', not \"Vindelgang $version\""
        failed=1
    fi
done
exit $failed
