#!/usr/bin/env bash
# Installs, with apt-get, what the browser page's build and tests need and is missing:
# Debian's Emscripten (the compiler and its prebuilt libraries, nothing downloaded at
# build time) and Debian's Chromium for the tests. Idempotent.
set -euo pipefail

packages=(emscripten chromium)
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}" >&2
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
fi
if ! command -v node >/dev/null; then
    echo "Node.js is needed (node and npm on PATH)" >&2
    exit 1
fi
