#!/usr/bin/env bash
# Installs, with apt-get, whatever of the build and test tools is missing. Idempotent.
#
#   scripts/install-deps.sh             everything: builds, tests, packages
#   scripts/install-deps.sh --package   only what the Debian package of the Linux programs needs
#   scripts/install-deps.sh --release   the package's and the Windows release files' tools
set -euo pipefail

# The Linux programs and their Debian package.
package=(
    cmake ninja-build g++ pkg-config gzip
    libpng-dev libgif-dev libcli11-dev
    libx11-dev libxext-dev libxrandr-dev libx11-xcb-dev libxcb-shm0-dev
    libwayland-dev libwayland-bin wayland-protocols plasma-wayland-protocols libxss-dev
    libgtk-3-dev
    dpkg-dev file lintian
)
# The Windows programs, their MSI packages (wixl, msibuild), fixed times and the zip.
release=(
    "${package[@]}" git
    g++-mingw-w64-i686 g++-mingw-w64-x86-64
    wixl wixl-data msitools faketime zip unzip
)
# Everything the tests and benchmarks need besides.
all=(
    "${release[@]}"
    clang libclang-rt-14-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    wine64 fonts-wine xvfb xauth x11-apps x11-xserver-utils xdotool imagemagick fonts-liberation
    xscreensaver procps libxml2-utils python3
    # The settings program's interface tests: the accessibility bus and its Python
    # bindings, a session bus of their own.
    at-spi2-core python3-pyatspi gir1.2-atspi-2.0 gir1.2-gtk-3.0 python3-gi dbus-daemon
    # Real window managers on an X server with real outputs (TigerVNC's).
    tigervnc-standalone-server openbox xfwm4 x11-utils
    # The hack natively on Wayland compositors, run headless, and their screenshot and
    # input tools.
    sway grim wtype wayvnc weston mutter
    # The figures (scripts/figures.sh): instructions counted, the hack's frames counted.
    valgrind strace
)

case "${1:-}" in
    --package) packages=("${package[@]}") ;;
    --release) packages=("${release[@]}") ;;
    "") packages=("${all[@]}") ;;
    *) echo "install-deps: unknown argument '$1'" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}" >&2
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
fi
