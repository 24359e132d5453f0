#!/usr/bin/env bash
# Builds the Windows Installer package of one Vindelgang.scr with wixl (Debian's msitools),
# byte for byte the same from the same inputs.
#
#   scripts/build-msi.sh --arch x64|x86 --scr PATH/Vindelgang.scr --out FILE.msi [--version V]
#
# The version defaults to the project's (CMakeLists.txt). SOURCE_DATE_EPOCH (default: the
# time of the last commit) is the time written into the package. wixl writes a random
# package code, the current time and the files' times, so the files are staged with that
# time, wixl runs under faketime in UTC, and the package code is set afterwards to a code
# made from the package's inputs. wixl cannot express a component's condition, a permanent
# component, a secure property nor these custom actions, so msibuild adds them: the
# screen-saver values on request only, kept at removal, and deleted then only while they
# still name the installed file (reg.exe, run as the installing user).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

arch= scr= out= version=
while (($#)); do
    case "$1" in
        --arch) arch=$2; shift 2 ;;
        --scr) scr=$2; shift 2 ;;
        --out) out=$2; shift 2 ;;
        --version) version=$2; shift 2 ;;
        *) echo "build-msi: unknown argument '$1'" >&2; exit 2 ;;
    esac
done
case "$arch" in x64 | x86) ;; *) echo "build-msi: --arch x64 or x86" >&2; exit 2 ;; esac
[ -f "$scr" ] || { echo "build-msi: no such file: $scr" >&2; exit 2; }
[ -n "$out" ] || { echo "build-msi: --out FILE.msi is needed" >&2; exit 2; }
if [ -z "$version" ]; then
    version=$(sed -n 's/^project(Vindelgang VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
fi
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct)}
for tool in wixl msibuild faketime; do
    command -v "$tool" >/dev/null || { echo "build-msi: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done

stage=$(mktemp -d /tmp/vg-msi-XXXXXX)
trap 'rm -rf "$stage"' EXIT
cp "$scr" "$stage/Vindelgang.scr"
cp "$root/saver/win32/Vindelgang.ico" "$root/saver/win32/msi/Vindelgang.wxs" "$stage/"
# The licence with Windows line ends, so that Notepad shows it as it should.
sed 's/$/\r/' "$root/LICENSE" >"$stage/LICENSE.txt"
touch -d "@$epoch" "$stage"/*

# Codes made from the inputs: the product code changes with the version and the
# architecture (each version replaces the last), the package code with every byte.
uuid() { python3 -c 'import sys, uuid; print(str(uuid.uuid5(uuid.NAMESPACE_URL, sys.argv[1])).upper())' "$1"; }
product_code=$(uuid "vindelgang:product:$version:$arch")
inputs=$(cd "$stage" && sha256sum Vindelgang.scr Vindelgang.ico LICENSE.txt Vindelgang.wxs | sha256sum | cut -c1-64)
package_code=$(uuid "vindelgang:package:$version:$arch:$inputs")
subject="Vindelgang maze screen saver $version ($arch)"
template="Intel;1033"
[ "$arch" = x64 ] && template="x64;1033"
# Where the package puts Vindelgang.scr (the Directory table's name for it).
system=SystemFolder
[ "$arch" = x64 ] && system=System64Folder

IFS=. read -r major minor patch <<<"$version"
when=$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
(
    cd "$stage"
    export TZ=UTC
    faketime -f "@$when" wixl -a "$arch" -D Version="$version" -D Arch="$arch" \
        -D ProductCode="$product_code" -o package.msi Vindelgang.wxs
    msi() { faketime -f "@$when" msibuild package.msi -q "$1"; }
    # The values are written on request only; once written they are the user's (the
    # component is permanent: 16 added to its attributes) until removal finds them still
    # naming the installed file.
    msi "UPDATE Component SET Condition = 'SETASSCREENSAVER = 1' WHERE Component = 'CurrentUserScreenSaver'"
    msi "UPDATE Component SET Condition = 'SETASSCREENSAVER = 1' WHERE Component = 'ScreenSaverChosen'"
    attributes=$(msiinfo export package.msi Component | awk -F '\t' '$1 == "CurrentUserScreenSaver" { print $4 }')
    msi "UPDATE Component SET Attributes = $((attributes | 16)) WHERE Component = 'CurrentUserScreenSaver'"
    # SETASSCREENSAVER passes from the user's side of an elevated install to the installer's.
    secure=$(msiinfo export package.msi Property | awk -F '\t' '$1 == "SecureCustomProperties" { print $2 }' | tr -d '\r')
    msi "UPDATE Property SET Value = 'SETASSCREENSAVER${secure:+;$secure}' WHERE Property = 'SecureCustomProperties'"
    # At removal (not the removal an upgrade makes), while SCRNSAVE.EXE still names the
    # installed file: 51 sets a property, 1122 runs a program in the installing user's
    # context during the installation script and goes on whatever it returns.
    msi "INSERT INTO CustomAction (Action, Type, Source, Target) VALUES ('VgInstalledSaver', 51, 'VGINSTALLEDSAVER', '[$system]Vindelgang.scr')"
    forget='REMOVE ~= "ALL" AND NOT UPGRADINGPRODUCTCODE AND VGCURRENTSAVER ~= VGINSTALLEDSAVER'
    sequence=2601
    for forgotten in Saver:SCRNSAVE.EXE Active:ScreenSaveActive; do
        action=VgForget${forgotten%%:*} value=${forgotten#*:}
        msi "INSERT INTO CustomAction (Action, Type, Source, Target) VALUES ('$action', 1122, '$system', '\"[$system]reg.exe\" delete \"HKCU\\Control Panel\\Desktop\" /v $value /f')"
        msi "INSERT INTO InstallExecuteSequence (Action, Condition, Sequence) VALUES ('$action', '$forget', $sequence)"
        sequence=$((sequence + 1))
    done
    msi "INSERT INTO InstallExecuteSequence (Action, Sequence) VALUES ('VgInstalledSaver', 1001)"
    # The size that installed apps show, in KB (Windows computes one when it is missing;
    # Wine shows 0).
    kb=$(( ($(stat -c %s Vindelgang.scr) + $(stat -c %s LICENSE.txt) + 1023) / 1024 ))
    faketime -f "@$when" msibuild package.msi \
        -q "INSERT INTO Property (Property, Value) VALUES ('ARPSIZE', '$kb')"
    # The .scr carries a version resource; as a versioned file Windows repairs and upgrades it
    # by version rather than by date.
    faketime -f "@$when" msibuild package.msi \
        -q "UPDATE File SET Version = '$major.$minor.${patch:-0}.0' WHERE File = 'VindelgangScr'"
    faketime -f "@$when" msibuild package.msi -s "$subject" "Vindelgang developers" "$template" \
        "{$package_code}"
)
mkdir -p "$(dirname "$out")"
cp "$stage/package.msi" "$out"
touch -d "@$epoch" "$out"
echo "$out"
