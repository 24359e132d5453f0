#!/usr/bin/env bash
# The Debian package: free of lintian errors, holding the files where the daemons and
# desktops look, depending on the libraries it links, and its programs run from where it
# puts them (the hack draws the render tool's picture).
#
#   tests/x11/package-test.sh FILE.deb      the given package (scripts/test.sh gives the
#                                           release's, build/release/vindelgang_V_amd64.deb)
#   tests/x11/package-test.sh BUILD_DIR     packs the build tree with CPack first
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
given=$(realpath "$1")
work=$(mktemp -d /tmp/vg-package-XXXXXX)
xvfb_pid= hack_pid=
cleanup() {
    local status=$?
    set +e
    if [ -n "$hack_pid" ]; then kill "$hack_pid" 2>/dev/null; wait "$hack_pid" 2>/dev/null; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null; fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

if [ -f "$given" ]; then
    deb=$given
    lintian --fail-on error --tag-display-limit 0 "$deb" >&2 || fail "lintian reports errors"
    echo "testing $deb; lintian reports no error"
    with_settings=1
else
    deb=$(VG_SKIP_BUILD=1 VG_BUILD="$given" VG_PACKAGE_DIR="$work/out" "$here/../../scripts/package.sh")
    echo "built $deb; lintian reports no error"
    with_settings=0
    [ -e "$given/setup/gtk/vindelgang-settings" ] && with_settings=1
fi

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/files"
for file in \
    /usr/libexec/xscreensaver/vindelgang \
    /usr/bin/vindelgang-render \
    /usr/share/xscreensaver/config/vindelgang.xml \
    /usr/share/applications/screensavers/vindelgang.desktop \
    /usr/share/icons/hicolor/scalable/apps/vindelgang.svg \
    /usr/share/man/man6/vindelgang.6.gz \
    /usr/share/man/man1/vindelgang-render.1.gz \
    /usr/lib/systemd/user/vindelgang-idle.service \
    /usr/share/doc/vindelgang/copyright \
    /usr/share/doc/vindelgang/changelog.gz; do
    grep -qx "$file" "$work/files" || fail "the package lacks $file"
done
# The settings program comes with the package (a build tree without it packs none).
if [ "$with_settings" = 1 ]; then
    for file in /usr/bin/vindelgang-settings /usr/share/applications/vindelgang-settings.desktop \
        /usr/share/man/man1/vindelgang-settings.1.gz; do
        grep -qx "$file" "$work/files" || fail "the package lacks $file"
    done
fi
echo "the package holds every file in its place"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libx11-6 libxext6 libxrandr2 libpng16-16 libgif7 libstdc++6; do
    [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
echo "Depends: $depends"

# The programs as installed, unpacked into a folder of their own.
dpkg-deb -x "$deb" "$work/root"
hack=$work/root/usr/libexec/xscreensaver/vindelgang
render=$work/root/usr/bin/vindelgang-render
"$hack" --version | grep -qx "vindelgang [0-9.]*" || fail "the installed hack has no version"
grep -qx "ExecStart=/usr/libexec/xscreensaver/vindelgang --idle" \
    "$work/root/usr/lib/systemd/user/vindelgang-idle.service" ||
    fail "the idle service does not start the installed hack"
grep -qx "License: Expat" "$work/root/usr/share/doc/vindelgang/copyright" ||
    fail "the copyright file grants no licence"
grep -q "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" \
    "$work/root/usr/share/doc/vindelgang/copyright" || fail "the copyright file is not machine-readable"
echo "the package is under the MIT (Expat) licence"
"$render" --seed 3 --size 1024x768 --steps 300 --out "$work/render.ppm" 2>/dev/null
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"
"$hack" --seed 3 --steps 300 &
hack_pid=$!
for _ in $(seq 100); do
    sleep 0.1
    /usr/bin/import -window root "$work/shot.ppm"
    [ "$(/usr/bin/compare -metric AE "$work/shot.ppm" "$work/render.ppm" null: 2>&1)" = 0 ] && break
done
differing=$(/usr/bin/compare -metric AE "$work/shot.ppm" "$work/render.ppm" null: 2>&1 || true)
[ "$differing" = 0 ] || fail "the installed hack's picture differs in $differing pixels"
kill "$hack_pid"
wait "$hack_pid" || fail "the hack ended with status $? on SIGTERM"
hack_pid=
echo "the installed hack draws what the installed render tool draws"
