#!/usr/bin/env bash
# Runs every test from a clean clone: installs what is missing, builds all presets (our
# own builds: a warning fails them), builds the release files once as users get them
# (scripts/release.sh: from the committed source, Debian's hardening flags, warnings
# shown but not fatal), runs the native tests (also under AddressSanitizer and
# UndefinedBehaviorSanitizer), the browser page's tests in headless Chromium, the package
# test on the release's .deb, installs, runs and removes the release's MSI packages under
# Wine, and runs the Windows integration tests (one monitor, then two and three) on the
# Vindelgang.scr inside the release's x64 package.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh linux linux-sanitize mingw-i686 mingw-x64

status=0
echo "== the release files (scripts/release.sh)" >&2
release=build/release
VG_SKIP_DEPS=1 scripts/release.sh || { echo "test: scripts/release.sh failed" >&2; status=1; }
version=$(sed -n 's/^project(Vindelgang VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
for file in "vindelgang_${version}_amd64.deb" "Vindelgang-$version-x64.msi" \
    "Vindelgang-$version-x86.msi" "Vindelgang-$version-windows.zip" "vindelgang-$version.tar.gz" \
    SHA256SUMS; do
    [ -s "$release/$file" ] || { echo "test: the release lacks $file" >&2; status=1; }
done
(cd "$release" && sha256sum --quiet -c SHA256SUMS) || { echo "test: SHA256SUMS does not match" >&2; status=1; }
# The Windows tests run the saver that the x64 package installs.
rm -rf build/release-scr
msiextract -C build/release-scr "$release/Vindelgang-$version-x64.msi" >/dev/null ||
    { echo "test: cannot unpack the x64 package" >&2; status=1; }
VG_SCR=$(realpath build/release-scr/Vindelgang.scr 2>/dev/null || echo build/release-scr/Vindelgang.scr)
export VG_SCR
# Runs one of the test scripts; one that is missing or cannot run is a failure, not a skip.
run_script() {
    local script="$1"
    shift
    if [ ! -f "$script" ] || [ ! -x "$script" ]; then
        echo "test: $script is missing or not executable" >&2
        return 1
    fi
    "$script" "$@"
}

echo "== native tests" >&2
ctest --preset linux -j2 || status=1
echo "== native tests under sanitizers" >&2
ctest --preset linux-sanitize -j2 || status=1
if [ -x scripts/test-web.sh ]; then
    echo "== browser tests in Chromium" >&2
    scripts/test-web.sh || status=1
fi
echo "== the release's Debian package" >&2
run_script tests/x11/package-test.sh "$release/vindelgang_${version}_amd64.deb" || status=1
# The short Windows soak (the native one is a ctest test) and the several-monitor runs go
# first, so that the Windows tests' count closes the output.
echo "== short soak" >&2
run_script scripts/soak.sh --short --windows || status=1
echo "== Windows tests with several monitors under Wine" >&2
run_script scripts/test-monitors.sh || status=1
echo "== the release's MSI packages under Wine: install, run, remove" >&2
run_script tests/windows/msi-test.sh "$release" || status=1
echo "== Windows tests under Wine, on $VG_SCR" >&2
run_script scripts/test-windows.sh || status=1
exit $status
