#!/bin/sh
# Instructions of one whole image with 1-pixel cells, engine against the floor, counted
# by callgrind (repeatable, unlike times on a shared machine): only the drawing of the
# image itself is counted, not the program's start or the canvas's allocation.
#
#   scripts/bench-instructions.sh [BUILD_DIR]     (default build/linux)
set -eu
build=${1:-build/linux}
figures=$build/bench/vg_figures
[ -x "$figures" ] || { echo "no $figures: build the linux preset first" >&2; exit 2; }
command -v valgrind >/dev/null || { echo "valgrind is needed (apt-get install valgrind)" >&2; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

count() {  # what, width, height, function
    valgrind --tool=callgrind --callgrind-out-file="$out/cg" --toggle-collect="$4" \
        "$figures" "$1" "$2" "$3" 2>"$out/log" >/dev/null
    sed -n 's/^summary: *//p' "$out/cg"
}

printf '%-10s %14s %14s %7s\n' area engine floor ratio
for size in 1920x1080 3840x2160; do
    w=${size%x*}
    h=${size#*x}
    e=$(count engine "$w" "$h" 'vg::*DrawEngineImage*')
    f=$(count floor "$w" "$h" 'vg::*DrawFloorImage*')
    awk -v s="$size" -v e="$e" -v f="$f" \
        'BEGIN { printf "%-10s %14.0f %14.0f %6.2fx\n", s, e, f, e / f }'
done
