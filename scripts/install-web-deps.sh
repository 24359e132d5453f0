#!/usr/bin/env bash
# Installs, with apt-get, what the browser page's build needs and is missing: CMake, Ninja
# and Debian's Emscripten (the compiler with its prebuilt libraries, so nothing is
# downloaded at build time; it brings Node.js). With --tests also Debian's Chromium and
# npm, for the browser tests. Idempotent.
#
#   scripts/install-web-deps.sh [--tests]
set -euo pipefail

packages=(cmake ninja-build emscripten)
if [ "${1:-}" = --tests ]; then
    packages+=(chromium)
    command -v npm >/dev/null || packages+=(npm)
fi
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
