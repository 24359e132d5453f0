#!/usr/bin/env bash
# Every performance figure in one run, each against its goal:
# - whole images with 1-pixel cells at 1920x1080 and 3840x2160 against the floor, in
#   processor time (build/linux/bench/vg_figures, least of five) and in instructions
#   (scripts/bench-instructions.sh, callgrind);
# - the Linux hack's share of a core at the defaults and at Hastighed 6 with 1-pixel
#   cells and walls (the most cells a frame), its frames a second in both, and its
#   wake-ups while every maze pauses (scripts/hack-load.sh, Xvfb);
# - one whole 1920x1080 image as WebAssembly against native (scripts/wasm-ratio.sh).
# Ends with a table of the figures and their goals; exits 1 when a goal is missed.
#
#   scripts/figures.sh [HACK_SECONDS]     (default 20 seconds a hack case)
# Builds the linux and web presets first unless VG_SKIP_BUILD=1. Run it in a private
# namespace where other X servers run (see docs/DEVELOPMENT.md), and on a quiet machine:
# the times are ratios within one run, but heavy other work still moves them.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
if [ "${VG_SKIP_BUILD:-0}" != 1 ]; then
    cmake --preset linux >/dev/null
    cmake --build --preset linux --target vg_figures vg_whole_image vindelgang >/dev/null
    scripts/build-web.sh >/dev/null
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

echo "== engine, processor time"
build/linux/bench/vg_figures | tee "$out/figures"
echo "== engine, instructions"
scripts/bench-instructions.sh | tee "$out/instructions"
echo "== the hack"
scripts/hack-load.sh build/linux/hack/x11/vindelgang "$seconds" | tee "$out/hack"
echo "== WebAssembly"
scripts/wasm-ratio.sh | tee "$out/wasm"

time_ratio() { awk -v a="$1" '$1 == a && /ms/ { sub("x", "", $NF); print $NF }' "$out/figures"; }
instruction_ratio() { awk -v a="$1" '$1 == a { sub("x", "", $NF); print $NF }' "$out/instructions"; }
hack_share() { awk -v c="$1" 'index($0, c) == 1 { for (i = 1; i <= NF; ++i) if ($i == "%") { print $(i - 1); exit } }' "$out/hack"; }
hack_rate() { awk -v c="$1" 'index($0, c) == 1 { for (i = 1; i <= NF; ++i) if ($i == "frames") { print $(i - 1); exit } }' "$out/hack"; }

status=0
# row FIGURE VALUE UNIT GOAL [least]: the figure against its goal, at most GOAL (or at least).
row() {
    local verdict=met test='v <= l'
    [ "${5:-}" = least ] && test='v >= l'
    awk -v v="$2" -v l="$4" "BEGIN { exit !(v != \"\" && $test) }" || { verdict="NOT met"; status=1; }
    printf '%-58s %8s%-2s %8s%-2s  %s\n' "$1" "$2" "$3" "$4" "$3" "$verdict"
}
echo
printf '%-58s %10s %10s\n' "figure" "now" "goal"
row "whole image 1920x1080 / floor, processor time" "$(time_ratio 1920x1080)" x 1.3
row "whole image 3840x2160 / floor, processor time" "$(time_ratio 3840x2160)" x 1.6
row "whole image 1920x1080 / floor, instructions" "$(instruction_ratio 1920x1080)" x 1.3
row "hack at the defaults, share of a core" "$(hack_share "defaults, drawing")" % 1.2
row "  its frames a second (at least)" "$(hack_rate "defaults, drawing")" "" 58 least
row "hack at Hastighed 6, 1-pixel cells, share of a core" \
    "$(hack_share "Hastighed 6, 1-pixel cells")" % 8
row "  its frames a second (at least)" "$(hack_rate "Hastighed 6, 1-pixel cells")" "" 58 least
row "hack wake-ups in ${seconds} s while paused" "$(awk '/while paused/ { print $(NF - 3) }' "$out/hack")" "" 0
row "whole image 1920x1080, WebAssembly / native" \
    "$(sed -n 's/.*ratio \([0-9.]*\)x$/\1/p' "$out/wasm")" x 1.3
exit $status
