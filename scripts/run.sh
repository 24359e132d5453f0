#!/usr/bin/env bash
# Builds Vindelgang and runs its main job.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh linux mingw-x64
echo "Built build/mingw-x64/platform/win32/Vindelgang.scr; the saver windows are not finished yet."
