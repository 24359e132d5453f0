#!/usr/bin/env bash
# Builds the Debian package of the Linux programs with CPack and checks it with lintian.
#
#   scripts/package.sh            (the package lands in build/package/)
#
# It installs only what the Linux programs need (scripts/install-deps.sh --package), builds
# only what the package holds (no tests, no benchmarks) in a build folder of its own,
# packs what the install rules install, and fails when lintian reports an error.
# Environment: VG_BUILD (build folder, default build/package-build), VG_PACKAGE_DIR (where
# the package goes, default build/package), VG_SKIP_BUILD=1 (pack VG_BUILD as it is: the
# package test packs the tested build), VG_SKIP_DEPS=1 (install nothing), VG_CFLAGS and
# VG_LDFLAGS (compiler and linker flags added at the first configure; scripts/release.sh
# maps the build's paths with them).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${VG_BUILD:-build/package-build}
out=${VG_PACKAGE_DIR:-build/package}
if [ "${VG_SKIP_BUILD:-0}" != 1 ]; then
    [ "${VG_SKIP_DEPS:-0}" = 1 ] || scripts/install-deps.sh --package
    # Debian's hardening flags (stack protector, fortified functions, read-only relocations,
    # immediate binding), as a Debian build of the package would have them; flags given in
    # the environment come after them.
    eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
    export CFLAGS="$CPPFLAGS $CFLAGS ${VG_CFLAGS:-}" CXXFLAGS="$CPPFLAGS $CXXFLAGS ${VG_CFLAGS:-}"
    export LDFLAGS="$LDFLAGS ${VG_LDFLAGS:-}"
    echo "== build the packaged programs in $build" >&2
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVG_WARNINGS_AS_ERRORS=OFF \
        -DVG_BUILD_TESTS=OFF -DVG_BUILD_BENCHMARKS=OFF >/dev/null
    cmake --build "$build"
fi
mkdir -p "$out"
rm -f "$out"/vindelgang_*.deb
# CPack writes directories with the modes the umask gives; the package must not depend on
# who builds it.
umask 022
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
    cat "$out/cpack.log" >&2
    exit 1
}
deb=$(ls "$out"/vindelgang_*.deb)
echo "Package: $deb" >&2
# Errors fail the script; warnings are shown.
lintian --fail-on error --tag-display-limit 0 "$deb" >&2
echo "$deb"
