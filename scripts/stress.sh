#!/usr/bin/env bash
# Runs every Windows and X11 test several times in a row with two busy loops beside them,
# to find the tests that fail only now and then, on a busy machine. Not part of CI.
#
#   scripts/stress.sh [ROUNDS] [all|windows|x11]      (default: 10 rounds of all)
#
# Builds nothing: scripts/test.sh (or the linux and mingw-x64 presets) built the tests.
# Each round's output is kept in build/stress-WHICH/; a failing test is named with its round.
# The tests start X servers and Wine on fixed display numbers: run it in a namespace of its
# own (docs/DEVELOPMENT.md), e.g.
#   unshare -m -n bash -c 'ip link set lo up; mount -t tmpfs tmpfs /tmp; scripts/stress.sh'
set -uo pipefail
cd "$(dirname "$0")/.."

rounds=${1:-10}
which=${2:-all}
case "$which" in all | windows | x11) ;; *) echo "stress: all, windows or x11" >&2; exit 2 ;; esac
logs=build/stress-$which
rm -rf "$logs"
mkdir -p "$logs"

# Two busy loops, one per core of a small CI machine, for as long as the rounds run.
busy=()
for _ in 1 2; do
    (while :; do :; done) &
    busy+=($!)
done
trap 'kill "${busy[@]}" 2>/dev/null' EXIT

failures=0 runs=0
# run NAME COMMAND...: one run of a suite; its failing tests are listed.
run() {
    local name=$1 log
    shift
    log=$logs/$name.log
    runs=$((runs + 1))
    if "$@" >"$log" 2>&1; then
        echo "ok      $name"
    else
        failures=$((failures + 1))
        echo "FAILED  $name ($log):"
        grep -E '^\[  FAILED  \] [A-Za-z]|^FAILED: |\*\*\*Failed|\*\*\*Timeout|\(Failed\)|\(Timeout\)' "$log" |
            sort -u | sed 's/^/          /'
    fi
}

for round in $(seq "$rounds"); do
    if [ "$which" != windows ]; then
        run "x11-$round" ctest --preset linux -L x11 -j2 --output-on-failure
    fi
    if [ "$which" != x11 ]; then
        run "windows-$round" scripts/test-windows.sh
        run "monitors-$round" scripts/test-monitors.sh
        run "msi-$round" tests/windows/msi-test.sh
    fi
done
echo "stress: $runs suite runs, $failures with a failure"
[ "$failures" -eq 0 ]
