#!/usr/bin/env bash
# Proves the Qt for Windows of build-qt-windows.sh: builds the programs of
# scripts/qt-windows-smoke/ against it, deploys them and runs them under Wine
# with the offscreen platform. Build in build-qt-windows-smoke/.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh cmake ninja-build g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 \
  fonts-dejavu-core
qt="$(scripts/build-qt-windows.sh | tail -1)"
build=build-qt-windows-smoke
cmake -S scripts/qt-windows-smoke -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64-qt.cmake" \
  -DCMAKE_PREFIX_PATH="$qt" -DQT_HOST_PATH=/usr >/dev/null
cmake --build "$build"
scripts/deploy-qt-windows.sh "$qt" "$build"

export WINEPREFIX
WINEPREFIX="$(mktemp -d /tmp/menuvane-wine.XXXXXX)"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
wineboot --init >/dev/null 2>&1
# Wine hands the programs no QT_ variable from this shell, so they go in the
# prefix's environment: the offscreen platform with a font folder (it finds
# none of its own on Windows), and Qt's messages, Qt Test's too, on stderr
# rather than the debugger's channel.
for setting in QT_QPA_PLATFORM=offscreen 'QT_QPA_FONTDIR=Z:\usr\share\fonts\truetype\dejavu' \
  QT_FORCE_STDERR_LOGGING=1; do
  wine reg add 'HKCU\Environment' /v "${setting%%=*}" /d "${setting#*=}" /f >/dev/null 2>&1
done
wineserver -w

status=0
widgets="$(wine "$build/smoke_widgets.exe" 2>&1 | tr -d '\r')" || status=1
echo "$widgets"
grep -q '^widgets ok: platform=offscreen .*svg=drawn' <<<"$widgets" || status=1
wine "$build/smoke_test.exe" 2>&1 | tr -d '\r' | tee "$build/smoke_test.log" || status=1
grep -q '^Totals: [0-9]* passed, 0 failed' "$build/smoke_test.log" || status=1
[ "$status" -eq 0 ] && echo "Qt for Windows: both programs ran under Wine"
exit "$status"
