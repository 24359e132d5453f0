#!/usr/bin/env bash
# Builds the browser page and serves it on localhost, printing its address; Ctrl+C stops.
# build/web/site/vindelgang.html is the same page as one file, to open from disk.
#
#   scripts/web.sh [port]        (default 8642; VG_SKIP_BUILD=1 serves what is built)
set -euo pipefail
cd "$(dirname "$0")/.."
port=${1:-${VG_WEB_PORT:-8642}}
if [ "${VG_SKIP_BUILD:-0}" != 1 ]; then
    scripts/install-web-deps.sh
    scripts/build-web.sh
fi
echo "The page as one file: $PWD/build/web/site/vindelgang.html" >&2
exec node web/serve.js build/web/site "$port"
