#!/usr/bin/env bash
# Configures and builds the given CMake presets (default: all three products).
set -euo pipefail
cd "$(dirname "$0")/.."
presets=("$@")
((${#presets[@]})) || presets=(linux mingw-i686 mingw-x64)
for preset in "${presets[@]}"; do
    echo "== build $preset" >&2
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
done
