#!/usr/bin/env bash
# The browser page's tests in a real browser: installs what they need (Debian's Emscripten
# and Chromium with apt, Playwright's test runner with npm ci and no browser download),
# builds the page and vindelgang-render (the reference for pictures and settings texts),
# and runs tests/web in headless Chromium. Arguments go to `playwright test`.
#
# Environment: VG_SKIP_BUILD=1 tests what is built.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/install-web-deps.sh --tests
if [ "${VG_SKIP_BUILD:-0}" != 1 ]; then
    cmake --preset linux >/dev/null
    cmake --build --preset linux --target vindelgang-render
    scripts/build-web.sh
fi
cd tests/web
if ! PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null; then
    echo "npm ci failed in tests/web" >&2
    exit 1
fi
exec npx playwright test "$@"
