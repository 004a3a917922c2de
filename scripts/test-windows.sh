#!/usr/bin/env bash
# Cross-builds the standard-library layers, menuvane-cli and their tests for
# 64-bit Windows with MinGW-w64 and runs them under Wine, in a fresh prefix
# whose registry is filled with Wine's own "reg add". Build in build-windows/.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh cmake ninja-build g++-mingw-w64-x86-64 googletest wine wine64

build=build-windows
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DMENUVANE_BUILD_UI=OFF -DMENUVANE_GTEST_SOURCE=/usr/src/googletest >/dev/null
cmake --build "$build" -j"$(nproc)"

# A prefix of our own, removed afterwards; Wine's messages stay quiet.
export WINEPREFIX
WINEPREFIX="$(mktemp -d /tmp/menuvane-wine.XXXXXX)"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=C.UTF-8 LC_ALL=C.UTF-8
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
wineboot --init >/dev/null 2>&1
wineserver -w

# An installation in a folder and a profile under a user folder, both named
# outside ASCII, announced in the registry as the file manager's installer does.
install_dir='C:\Program Files\Jürgen TC'
ini_file='C:\users\Юрий\wincmd.ini'
drive_c="$WINEPREFIX/drive_c"
mkdir -p "$drive_c/Program Files/Jürgen TC" "$drive_c/users/Юрий"
cp examples/Totalcmd.inc "$drive_c/Program Files/Jürgen TC/Totalcmd.inc"
cp examples/wincmd.ini "$drive_c/users/Юрий/wincmd.ini"
wine reg add 'HKLM\Software\Ghisler\Total Commander' /v InstallDir /t REG_SZ /d "$install_dir" /f >/dev/null 2>&1
wine reg add 'HKCU\Software\Ghisler\Total Commander' /v IniFileName /t REG_SZ /d "$ini_file" /f >/dev/null 2>&1
wineserver -w

export MENUVANE_TEST_INSTALLDIR="$install_dir" MENUVANE_TEST_INIFILE="$ini_file"
status=0
ctest --test-dir "$build" --output-on-failure || status=1

# The program itself: it finds both files through the registry and reads the
# profile under the Cyrillic folder.
cli="$build/src/cli/menuvane-cli.exe"
located="$(wine "$cli" locate 2>&1 | tr -d '\r')" || true
for expected in "$install_dir\\Totalcmd.inc" "$ini_file"; do
  if ! grep -qF "$expected" <<<"$located"; then
    echo "menuvane-cli locate did not find $expected:"; echo "$located"; status=1
  fi
done
shown="$(wine "$cli" show "$ini_file" 2>&1 | tr -d '\r')" || true
if ! grep -qF "[submenu] Programs" <<<"$shown"; then
  echo "menuvane-cli show $ini_file failed:"; echo "$shown"; status=1
fi
copied='C:\users\Юрий\copy.ini'
if ! wine "$cli" copy-menu "$ini_file" "$copied" >/dev/null 2>&1 ||
   [ "$(wine "$cli" show "$copied" 2>&1 | tr -d '\r')" != "$shown" ]; then
  echo "menuvane-cli copy-menu into $copied failed"; status=1
fi
[ "$status" -eq 0 ] && echo "Windows build: all tests passed under Wine"
exit "$status"
