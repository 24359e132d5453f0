#!/usr/bin/env bash
# Builds the Debian package of the Linux programs with CPack and checks it with lintian.
#
#   scripts/package.sh            (the package lands in build/package/)
#
# It builds the linux preset (scripts/build.sh linux) unless VG_SKIP_BUILD=1, packs what
# the install rules install, and fails when lintian reports an error. Environment:
# VG_BUILD (build folder to pack, default build/linux), VG_PACKAGE_DIR (default build/package).
set -euo pipefail
cd "$(dirname "$0")/.."

build=${VG_BUILD:-build/linux}
out=${VG_PACKAGE_DIR:-build/package}
if [ "${VG_SKIP_BUILD:-0}" != 1 ]; then
    scripts/install-deps.sh
    scripts/build.sh linux
fi
mkdir -p "$out"
rm -f "$out"/vindelgang_*.deb
cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 || {
    cat "$out/cpack.log" >&2
    exit 1
}
deb=$(ls "$out"/vindelgang_*.deb)
echo "Package: $deb" >&2
# Errors fail the script; warnings are shown.
lintian --fail-on error --tag-display-limit 0 "$deb" >&2
echo "$deb"
