#!/usr/bin/env bash
# Builds the release files of the checked-out commit into build/release/:
#
#   vindelgang_V_amd64.deb          the Debian package of the Linux programs
#   Vindelgang-V-x64.msi            Windows Installer package, 64-bit Windows
#   Vindelgang-V-x86.msi            Windows Installer package, 32-bit Windows
#   Vindelgang-V-windows.zip        both Vindelgang.scr, LICENSE.txt and README.txt
#   vindelgang-V.tar.gz             the sources of the commit
#   SHA256SUMS
#
#   scripts/release.sh              build them
#   scripts/release.sh --check      build them twice, in two folders at two times, and
#                                   compare the files byte for byte (the second build
#                                   without the compiler cache)
#
# The files are made from the commit alone (git archive; uncommitted changes are left out)
# and are byte-identical whoever builds them where and when: SOURCE_DATE_EPOCH is the
# commit's time, build paths are mapped away, the PE files carry no link time, the MSI
# packages get fixed times and codes (scripts/build-msi.sh), archives list their files
# sorted with fixed times and modes. The build folders are build/release-work (and
# build/release-check/ for --check).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

check=0
case "${1:-}" in
    --check) check=1 ;;
    "") ;;
    *) echo "release: unknown argument '$1' (only --check)" >&2; exit 2 ;;
esac

[ "${VG_SKIP_DEPS:-0}" = 1 ] || scripts/install-deps.sh --release
# The commit is fixed once, so that both builds of --check build the same one.
commit=$(git rev-parse HEAD)
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "release: uncommitted changes are not part of the release; building ${commit:0:7}" >&2
fi

# release_build OUT WORK: every release file of the commit into OUT, built in WORK.
release_build() {
    local out=$1 work=$2
    rm -rf "$out" "$work"
    mkdir -p "$out" "$work"
    out=$(cd "$out" && pwd)
    work=$(cd "$work" && pwd)
    umask 022
    export TZ=UTC LC_ALL=C.UTF-8
    # A compiler cache with a base folder hands the compiler relative source paths, which
    # then differ in the debug information (and so in the build IDs) from a build without it.
    unset CCACHE_BASEDIR
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct "$commit")
    export SOURCE_DATE_EPOCH
    local version
    version=$(git show "$commit:CMakeLists.txt" | sed -n 's/^project(Vindelgang VERSION \([0-9.]*\).*/\1/p')
    local name=vindelgang-$version
    echo "== release $version of ${commit:0:7} into $out" >&2

    # The sources: git writes the commit's time on every entry.
    git -c tar.umask=0022 archive --format=tar --prefix="$name/" "$commit" | gzip -9 -n >"$out/$name.tar.gz"
    tar -xzf "$out/$name.tar.gz" -C "$work"
    local src=$work/$name
    # Paths inside the build folder are written relative to it (debug information, build
    # IDs, __FILE__), so the folder's name leaves no trace.
    local map="-ffile-prefix-map=$work/="

    echo "== the Debian package" >&2
    VG_SKIP_DEPS=1 VG_BUILD="$work/linux" VG_PACKAGE_DIR="$work/deb" VG_CFLAGS="$map" \
        "$src/scripts/package.sh" >"$work/package.log" 2>&1 || { cat "$work/package.log" >&2; return 1; }
    cp "$work"/deb/vindelgang_*.deb "$out/"

    local preset arch
    for preset in mingw-x64 mingw-i686; do
        echo "== Vindelgang.scr ($preset)" >&2
        cmake -S "$src" -B "$work/$preset" -G Ninja \
            -DCMAKE_TOOLCHAIN_FILE="$src/cmake/toolchain-$preset.cmake" \
            -DCMAKE_BUILD_TYPE=Release -DVG_BUILD_TESTS=OFF -DVG_WARNINGS_AS_ERRORS=OFF \
            -DCMAKE_C_FLAGS="$map" -DCMAKE_CXX_FLAGS="$map" >"$work/$preset.log" 2>&1 ||
            { cat "$work/$preset.log" >&2; return 1; }
        cmake --build "$work/$preset" --target Vindelgang >>"$work/$preset.log" 2>&1 ||
            { cat "$work/$preset.log" >&2; return 1; }
        arch=x64
        [ "$preset" = mingw-i686 ] && arch=x86
        echo "== Vindelgang-$version-$arch.msi" >&2
        "$src/scripts/build-msi.sh" --arch "$arch" --version "$version" \
            --scr "$work/$preset/saver/win32/Vindelgang.scr" \
            --out "$out/Vindelgang-$version-$arch.msi" >/dev/null
    done

    echo "== Vindelgang-$version-windows.zip" >&2
    local stage=$work/zip/Vindelgang-$version
    mkdir -p "$stage/64-bit" "$stage/32-bit"
    cp "$work/mingw-x64/saver/win32/Vindelgang.scr" "$stage/64-bit/"
    cp "$work/mingw-i686/saver/win32/Vindelgang.scr" "$stage/32-bit/"
    # Text files with Windows line ends, so that Notepad shows them as they should.
    sed 's/$/\r/' "$src/LICENSE" >"$stage/LICENSE.txt"
    sed "s/@VERSION@/$version/g; s/\$/\r/" "$src/saver/win32/README.txt" >"$stage/README.txt"
    chmod 644 "$stage"/*.txt "$stage"/*/Vindelgang.scr
    find "$work/zip" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
    (cd "$work/zip" && find "Vindelgang-$version" -type f | sort |
        zip -X -D -9 -q -@ "$out/Vindelgang-$version-windows.zip")

    (cd "$out" && touch -d "@$SOURCE_DATE_EPOCH" ./* && sha256sum -- * >SHA256SUMS)
    echo "== done:" >&2
    (cd "$out" && ls -l)
}

if [ "$check" = 0 ]; then
    release_build build/release build/release-work
    exit 0
fi

# Two builds in folders of different names and lengths, one after the other (so at
# different times), the second without the compiler cache so that it cannot hand back
# the first one's objects.
release_build build/release-check/one build/release-check/work-one
sleep 2
CCACHE_DISABLE=1 release_build build/release-check/two build/release-check/second-work
echo "== compare" >&2
status=0
for file in build/release-check/one/*; do
    other=build/release-check/two/$(basename "$file")
    if cmp -s "$file" "$other"; then
        echo "same:      $(basename "$file")"
    else
        echo "DIFFERENT: $(basename "$file")"
        status=1
    fi
done
[ "$(ls build/release-check/one)" = "$(ls build/release-check/two)" ] || { echo "the two builds made different files"; status=1; }
[ "$status" = 0 ] && echo "the two builds are byte-identical" || echo "the builds differ"
exit $status
