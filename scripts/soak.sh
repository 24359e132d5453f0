#!/usr/bin/env bash
# Long runs that look for growth: memory and system objects must not grow from image to image.
# Not part of CI, which runs the short version (--short): the Windows part through
# scripts/test.sh, the native part as a ctest test.
#
#   scripts/soak.sh [--short] [--native|--windows|--all]
#
# Each part is a function of its own; the builds come from scripts/build.sh (or
# scripts/test.sh). --all (the default) runs both parts.
set -uo pipefail
cd "$(dirname "$0")/.."

short=0
parts=all
for arg in "$@"; do
    case "$arg" in
    --short) short=1 ;;
    --native) parts=native ;;
    --windows) parts=windows ;;
    --all) parts=all ;;
    -h | --help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "soak.sh: unknown argument $arg" >&2; exit 2 ;;
    esac
done

# --- Native: vindelgang-render, 1,000 images in one process ---------------------------------
# The render tool draws 1,000 mazes of 3 x 3-pixel cells on a 1024 x 768 canvas (50 in the
# short run) while this script reads the process's resident memory (VmRSS, and the peak
# VmHWM) from /proc every 10 ms (a short run lasts well under a second on an idle machine). The images are all of one size, so the time into the run
# gives the image count. After the first 100 images (10 in the short run) the resident
# memory may not rise more than VG_SOAK_TOLERANCE_KB (default 512) above its value then.
# VG_RENDER names the tool (default build/linux/tools/vindelgang-render).
soak_native() {
    local tool=${VG_RENDER:-build/linux/tools/vindelgang-render}
    local images=1000 warmup=100 size=${VG_SOAK_SIZE:-1024x768}
    local tolerance=${VG_SOAK_TOLERANCE_KB:-512}
    if [ "$short" -eq 1 ]; then
        images=50
        warmup=10
    fi
    if [ ! -x "$tool" ]; then
        echo "soak.sh: $tool is missing (build the linux preset first)" >&2
        return 1
    fi
    local dir
    dir=$(mktemp -d "${TMPDIR:-/tmp}/vg-soak-XXXXXX") || return 1
    printf '[Vindelgang]\r\nFeltSizeVandret=3\r\nFeltSizeLodret=3\r\n' >"$dir/soak.ini"

    echo "== Native soak: $images images of $size in one vindelgang-render process"
    "$tool" --settings "$dir/soak.ini" --seed 1 --size "$size" --images "$images" \
        --out "$dir/last.ppm" 2>"$dir/stderr" &
    local pid=$! start=$EPOCHREALTIME key value rest rss hwm
    while kill -0 "$pid" 2>/dev/null; do
        rss='' hwm=''
        while read -r key value rest; do
            case "$key" in
            VmRSS:) rss=$value ;;
            VmHWM:) hwm=$value ;;
            esac
        done <"/proc/$pid/status" 2>/dev/null
        # A process that has ended but is not yet reaped shows no memory lines.
        [ -n "$rss" ] && echo "$EPOCHREALTIME $rss $hwm" >>"$dir/samples"
        sleep 0.01
    done
    wait "$pid"
    local status=$?
    if [ "$status" -ne 0 ]; then
        echo "soak.sh: vindelgang-render ended with status $status:" >&2
        cat "$dir/stderr" >&2
        rm -rf "$dir"
        return 1
    fi

    # Time into the run -> image number; the sample nearest the end of the warm-up is the
    # reference, and every later sample is held against it.
    awk -v start="$start" -v images="$images" -v warmup="$warmup" -v tolerance="$tolerance" '
        { t[NR] = $1 - start; rss[NR] = $2; hwm[NR] = $3 }
        END {
            n = NR
            if (n < 10) { printf "too few samples (%d): the run was too short to judge\n", n; exit 1 }
            total = t[n]
            for (i = 1; i <= n; ++i) image[i] = t[i] / total * images
            ref = 1
            while (ref < n && image[ref] < warmup) ++ref
            lo = rss[ref]; hi = rss[ref]
            for (i = ref; i <= n; ++i) { if (rss[i] < lo) lo = rss[i]; if (rss[i] > hi) hi = rss[i] }
            printf "%d samples in %.1f s\n", n, total
            printf "%10s %12s %12s\n", "image", "VmRSS KB", "VmHWM KB"
            step = images / 10; next_image = step; i = 1
            printf "%10d %12d %12d\n", image[1], rss[1], hwm[1]
            for (i = 1; i <= n; ++i) {
                if (image[i] >= next_image || i == n) {
                    printf "%10d %12d %12d\n", image[i], rss[i], hwm[i]
                    while (next_image <= image[i]) next_image += step
                }
            }
            printf "after image %d: VmRSS %d KB; from then on between %d and %d KB (%+d KB); " \
                   "VmHWM %d -> %d KB\n", image[ref], rss[ref], lo, hi, hi - rss[ref], hwm[ref], hwm[n]
            if (hi - rss[ref] > tolerance || hwm[n] - hwm[ref] > tolerance) {
                printf "GROWTH: more than %d KB after the first %d images\n", tolerance, warmup
                exit 1
            }
            printf "no growth beyond %d KB after the first %d images\n", tolerance, warmup
        }' "$dir/samples"
    status=$?
    rm -rf "$dir"
    return $status
}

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
if [ "$parts" != windows ]; then
    soak_native || status=1
fi
if [ "$parts" != native ]; then
    soak_windows || status=1
fi
exit $status
