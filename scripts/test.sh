#!/usr/bin/env bash
# Runs every test from a clean clone: installs what is missing, builds all presets,
# runs the native tests (also under AddressSanitizer and UndefinedBehaviorSanitizer),
# the browser page's tests in headless Chromium, and the Windows integration tests under
# Wine (one monitor, then two and three), and installs, runs and removes the MSI packages
# under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh linux linux-sanitize mingw-i686 mingw-x64

status=0
echo "== native tests" >&2
ctest --preset linux -j2 || status=1
echo "== native tests under sanitizers" >&2
ctest --preset linux-sanitize -j2 || status=1
if [ -x scripts/test-web.sh ]; then
    echo "== browser tests in Chromium" >&2
    scripts/test-web.sh || status=1
fi
# The short Windows soak (the native one is a ctest test) and the several-monitor runs go
# first, so that the Windows tests' count closes the output.
if [ -x scripts/soak.sh ]; then
    echo "== short soak" >&2
    scripts/soak.sh --short --windows || status=1
fi
if [ -x scripts/test-monitors.sh ]; then
    echo "== Windows tests with several monitors under Wine" >&2
    scripts/test-monitors.sh || status=1
fi
if [ -x tests/windows/msi-test.sh ]; then
    echo "== the MSI packages under Wine: install, run, remove" >&2
    tests/windows/msi-test.sh || status=1
fi
if [ -x scripts/test-windows.sh ]; then
    echo "== Windows tests under Wine" >&2
    scripts/test-windows.sh || status=1
fi
exit $status
