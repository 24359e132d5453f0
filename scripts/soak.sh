#!/usr/bin/env bash
# Long runs that look for growth: memory and system objects must not grow from image to image.
# Not part of CI, which runs the short version (--short) through scripts/test.sh.
#
#   scripts/soak.sh [--short]
#
# Each part is a function of its own; the builds come from scripts/build.sh (or scripts/test.sh).
set -uo pipefail
cd "$(dirname "$0")/.."

short=0
[ "${1:-}" = "--short" ] && short=1

# --- Windows: the 64-bit .scr under Wine ---------------------------------------------------
# The saver at its fastest (Hastighed=6), no pause, 3 x 3-pixel cells, watched by the Windows
# test program (test Soak.NoGrowthFromImageToImage): it counts the images from the screen and
# samples the saver's working set, private memory and GDI and USER objects every 100 images
# (every 5 in the short run); none may grow after the first 100 (10) images beyond the noise.
# A small screen keeps an image short, so 1,000 images take minutes.
soak_windows() {
    local images=1000 every=100 warmup=100
    if [ "$short" -eq 1 ]; then
        images=50
        every=5
        warmup=10
    fi
    echo "== Windows soak: $images images under Wine" >&2
    VG_SCREEN=${VG_SOAK_SCREEN:-320x240x24} \
        VG_SOAK_IMAGES=$images VG_SOAK_EVERY=$every VG_SOAK_WARMUP=$warmup \
        VG_TEST_TIMEOUT=${VG_SOAK_TIMEOUT:-3600} \
        VG_TEST_LOG=${VG_BUILD:-build/mingw-x64}/tests/windows/soak.log \
        scripts/test-windows.sh --gtest_filter='Soak.*'
}

status=0
soak_windows || status=1
exit $status
