#!/usr/bin/env bash
# Makes docs/screenshot.png: the real editor, started as a newcomer starts it
# (no Total Commander, a fresh home), showing the bundled example on its demo
# drive. Extra arguments go to the editor (e.g. /d for the Directory Menu).
set -euo pipefail
cd "$(dirname "$0")/.."
MENUVANE_BUILD_TARGETS=menuvane scripts/build.sh
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
out=${MENUVANE_SCREENSHOT_FILE:-docs/screenshot.png}
mkdir -p "$(dirname "$out")" "$home/bin"
# A copy of the program in a fresh folder: its settings start fresh as well.
cp build/src/app/menuvane "$home/bin/menuvane"
env -i PATH="$PATH" HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_STATE_HOME="$home/.local/state" \
    WINEPREFIX="$home/no-wine" QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}" MENUVANE_NO_DONATION=1 \
    MENUVANE_SCREENSHOT="$PWD/$out" "$home/bin/menuvane" "$@"
echo "$out"
