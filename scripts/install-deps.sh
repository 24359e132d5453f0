#!/usr/bin/env bash
# Installs, with apt-get, whatever of the build and test tools is missing. Idempotent.
set -euo pipefail

packages=(
    cmake ninja-build g++ clang libclang-rt-14-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libpng-dev libgif-dev libcli11-dev
    g++-mingw-w64-i686 g++-mingw-w64-x86-64
    wine64 xvfb xauth x11-apps x11-xserver-utils xdotool imagemagick fonts-liberation
    libx11-dev libxext-dev libxrandr-dev libx11-xcb-dev libxcb-shm0-dev xscreensaver procps
    dpkg-dev file lintian
    libgtk-3-dev
    # The settings program's interface tests: the accessibility bus and its Python
    # bindings, a session bus of their own.
    at-spi2-core python3-pyatspi gir1.2-atspi-2.0 gir1.2-gtk-3.0 python3-gi dbus-daemon
)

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
