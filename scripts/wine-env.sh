# Wine and Xvfb set-up shared by run.sh and the Windows integration tests.
# Source it, then call the functions:
#
#   . scripts/wine-env.sh
#   vg_wine_env build/wineprefix-run     # exports WINEPREFIX, WINEDEBUG, ... and VG_WINE
#   vg_wine_prefix_init                  # creates and configures the prefix once (~15 s)
#   vg_xvfb_start 77 1024x768x24         # only when there is no display to use
#   "$VG_WINE" path/to/Vindelgang.scr /s
#   vg_wine_stop; vg_xvfb_stop
#
# The settings come from lessons learned running the saver under Wine without a desktop:
# no Mono/Gecko installer prompts, no 2-second wait whenever a full-screen or captioned
# window closes (Managed=N), the dialog's "MS Sans Serif" from Wine's own fonts, and "Arial"
# and the other dialog fonts mapped to Liberation fonts instead of whatever Wine would
# substitute.

VG_WINE=/usr/lib/wine/wine64
VG_WINESERVER=/usr/lib/wine/wineserver64
[ -x "$VG_WINESERVER" ] || VG_WINESERVER=/usr/lib/wine/wineserver

# vg_wine_env PREFIX: every Wine call after this uses the prefix PREFIX (made absolute).
vg_wine_env() {
    local prefix="$1"
    mkdir -p "$prefix"
    WINEPREFIX="$(cd "$prefix" && pwd)"
    export WINEPREFIX
    export WINEARCH=win64
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    export VG_WINE VG_WINESERVER
}

# vg_wine_prefix_init: creates the prefix and writes our registry settings, once.
vg_wine_prefix_init() {
    : "${WINEPREFIX:?call vg_wine_env first}"
    local marker="$WINEPREFIX/.vindelgang-prefix-ready-2"
    [ -f "$marker" ] && return 0
    echo "Preparing the Wine prefix $WINEPREFIX (first start takes a while)" >&2
    # wineboot opens no window here, so it runs without a display too.
    DISPLAY= "$VG_WINE" wineboot -i >/dev/null 2>&1 || true
    local reg=("$VG_WINE" reg add)
    "${reg[@]}" 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null
    # The dialog's font, "MS Sans Serif" at 8 points, is the one its layout was made for: its
    # labels are exactly as wide as their texts in it. Wine brings a bitmap font of that name,
    # measured to the pixel against the layout (Liberation Sans is 3 to 7 % wider, so Danish
    # captions ran into each other; Liberation Sans Narrow 10 to 15 % narrower); the prefix
    # gets it where Wine does not find it by itself. Without it, Liberation Sans stands in.
    local font sserife=
    for sserife in /usr/share/wine/fonts/sserife.fon /usr/lib/wine/fonts/sserife.fon ""; do
        [ -z "$sserife" ] || [ -f "$sserife" ] && break
    done
    local replaced=("Arial" "MS Shell Dlg" "MS Shell Dlg 2" "Segoe UI")
    if [ -n "$sserife" ]; then
        mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
        cp "$sserife" "$WINEPREFIX/drive_c/windows/Fonts/"
        # A prefix made before kept a replacement that would hide the font.
        "$VG_WINE" reg delete 'HKCU\Software\Wine\Fonts\Replacements' /v "MS Sans Serif" /f \
            >/dev/null 2>&1 || true
    else
        replaced+=("MS Sans Serif")
    fi
    for font in "${replaced[@]}"; do
        "${reg[@]}" 'HKCU\Software\Wine\Fonts\Replacements' /v "$font" /t REG_SZ \
            /d "Liberation Sans" /f >/dev/null
    done
    "${reg[@]}" 'HKCU\Software\Wine\Fonts\Replacements' /v "Times New Roman" /t REG_SZ \
        /d "Liberation Serif" /f >/dev/null
    "${reg[@]}" 'HKCU\Software\Wine\Fonts\Replacements' /v "Courier New" /t REG_SZ \
        /d "Liberation Mono" /f >/dev/null
    # Let the registry reach the disk before anyone copies or inspects the prefix.
    "$VG_WINESERVER" -w
    touch "$marker"
}

# vg_wine_stop: ends this prefix's Wine server and every program still running in it.
vg_wine_stop() {
    [ -n "${WINEPREFIX:-}" ] && "$VG_WINESERVER" -k >/dev/null 2>&1 || true
}

# vg_xvfb_start NUMBER [GEOMETRY]: starts a virtual X server :NUMBER and exports DISPLAY.
vg_xvfb_start() {
    local number="$1" geometry="${2:-1024x768x24}"
    Xvfb ":$number" -screen 0 "$geometry" -nolisten tcp >/dev/null 2>&1 &
    VG_XVFB_PID=$!
    export DISPLAY=":$number"
    local i
    for i in $(seq 50); do
        [ -S "/tmp/.X11-unix/X$number" ] && xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
        kill -0 "$VG_XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    echo "Xvfb :$number did not start (is the display number in use?)" >&2
    return 1
}

# vg_xvfb_stop: stops the server that vg_xvfb_start started.
vg_xvfb_stop() {
    if [ -n "${VG_XVFB_PID:-}" ]; then
        kill "$VG_XVFB_PID" 2>/dev/null || true
        wait "$VG_XVFB_PID" 2>/dev/null || true
        VG_XVFB_PID=
    fi
}
