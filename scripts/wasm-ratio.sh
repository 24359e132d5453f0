#!/usr/bin/env bash
# One whole 1920x1080 image with 1-pixel cells drawn by the engine as WebAssembly (in
# Node) and natively, from the same source and seed, runs taken in turn; prints the least
# time of each and their ratio:
#   WebAssembly 41.7 ms, native 34.6 ms, ratio 1.21x
# and fails when the two builds draw different pictures.
#
#   scripts/wasm-ratio.sh [rounds]     (default 5 rounds of 5 images each)
# Needs build/linux/bench/vg_whole_image and build/web/web/vindelgang-bench.js.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-5}
native=build/linux/bench/vg_whole_image
wasm=build/web/web/vindelgang-bench.js
for built in "$native" "$wasm"; do
    [ -e "$built" ] || { echo "no $built: build the linux and web presets first" >&2; exit 2; }
done

best_native=""
best_wasm=""
least() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b < a) ? b : a }'; }
for ((i = 1; i <= rounds; ++i)); do
    read -r n_ms n_sum < <("$native" 5)
    read -r w_ms w_sum < <(node --no-experimental-fetch "$wasm" 5)
    if [ "$n_sum" != "$w_sum" ]; then
        echo "The WebAssembly build drew another picture ($w_sum, natively $n_sum)" >&2
        exit 1
    fi
    best_native=$(least "$best_native" "$n_ms")
    best_wasm=$(least "$best_wasm" "$w_ms")
done
awk -v w="$best_wasm" -v n="$best_native" \
    'BEGIN { printf "WebAssembly %s ms, native %s ms, ratio %.2fx\n", w, n, w / n }'
