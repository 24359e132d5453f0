#!/usr/bin/env bash
# The browser page's two figures, in one run:
# - one whole 1920x1080 image with 1-pixel cells drawn by the engine as WebAssembly
#   (in Node) and natively, the same source and seed, runs taken in turn and the least
#   time of each kept; the ratio must be at most 2;
# - the page's files (the served site) compressed with gzip -9; at most 250 KB;
# - the page itself in headless Chromium (scripts/web-bench-page.js): the saver at
#   3840x2160 and 1920x1080 with 1-pixel cells at Hastighed 6, pixels put on the canvas per
#   pixel changed and the frame work's percentiles, the same with the processor 4x slower,
#   and a large link picture against vindelgang-render.
#
#   scripts/web-bench.sh [rounds]      (default 3 rounds of 3 images each)
# Environment: VG_SKIP_BUILD=1 uses what is built; VG_BENCH_SECONDS (default 6) how long
# each saver runs; VG_BENCH_LINK_SIZE (default 4096) the link picture's side; run it with
# loopback up in a network namespace of its own where other servers may be listening.
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=${1:-3}

if [ "${VG_SKIP_BUILD:-0}" != 1 ]; then
    scripts/install-deps.sh
    scripts/install-web-deps.sh
    cmake --preset linux >/dev/null
    cmake --build --preset linux --target vg_whole_image vindelgang-render
    scripts/build-web.sh
    scripts/install-web-deps.sh --tests
    (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
line=$(scripts/wasm-ratio.sh "$rounds")
ratio=$(sed -n 's/.*ratio \([0-9.]*\)x$/\1/p' <<<"$line")
echo "Whole 1920x1080 image, 1-pixel cells: $line (limit 2x)"

site=build/web/site
total=0
for f in index.html vindelgang.css vindelgang-page.js vindelgang.js vindelgang.wasm \
         manifest.webmanifest service-worker.js vindelgang.svg; do
    total=$((total + $(gzip -9c "$site/$f" | wc -c)))
done
single=$(gzip -9c "$site/vindelgang.html" | wc -c)
echo "Page files gzip -9: $((total / 1024)) KB ($total bytes; limit 250 KB); as one file: $((single / 1024)) KB"

node scripts/web-bench-page.js build/web/site build/linux/tools/vindelgang-render "${VG_BENCH_SECONDS:-6}"

status=0
awk -v r="$ratio" 'BEGIN { exit !(r <= 2) }' || { echo "WebAssembly is more than 2x slower" >&2; status=1; }
((total <= 250 * 1024)) || { echo "The page's files exceed 250 KB gzip" >&2; status=1; }
exit $status
