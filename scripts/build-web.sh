#!/usr/bin/env bash
# Builds the browser page with Debian's Emscripten (the `web` preset): the site in
# build/web/site, with vindelgang.html, the page as one file.
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's emcc finds its JavaScript helpers (acorn) among Debian's Node modules, which
# a Node from elsewhere does not search by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
echo "== build web" >&2
cmake --preset web >/dev/null
cmake --build --preset web
