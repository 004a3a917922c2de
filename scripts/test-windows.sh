#!/usr/bin/env bash
# The Windows build, proven under Wine: Menuvane cross-built with MinGW-w64
# against a Qt for Windows made from Debian's sources (scripts/build-qt-windows.sh,
# kept in a cache), then
#   - every test program (standard-library and Qt Test) under Wine, offscreen;
#   - menuvane-cli on a profile found through the registry;
#   - the installer and the zip (CPack: NSIS, ZIP), left in build-windows/;
#   - a silent install, the installed editor editing and saving a wincmd.ini
#     in a Cyrillic-named folder with the keyboard (windows platform, Xvfb),
#     and a silent uninstall.
# Each step prints how long it took.
set -euo pipefail
cd "$(dirname "$0")/.."
repo="$PWD"

step_start=$SECONDS
step() {
  echo "--- $1 ($((SECONDS - step_start)) s)"
  step_start=$SECONDS
}

scripts/install-deps.sh cmake ninja-build g++-mingw-w64-x86-64-posix googletest wine wine64 nsis \
  xvfb xauth xdotool x11-utils imagemagick fonts-dejavu-core locales
# Wine takes a program's ANSI code page from the locale, which must exist.
wine_locales=(ru_RU ja_JP zh_CN zh_TW ko_KR pl_PL el_GR tr_TR de_DE)
for locale in "${wine_locales[@]}"; do
  locale -a 2>/dev/null | grep -qix "$locale.utf-\?8" || localedef -i "$locale" -f UTF-8 "$locale.UTF-8"
done
triplet=x86_64-w64-mingw32

# Built (or found) first with its output shown; asked again, it only names its folder.
scripts/build-qt-windows.sh
qt="$(scripts/build-qt-windows.sh | tail -1)"
step "Qt for Windows in $qt"

build=build-windows
# A tree configured for the static, Qt-less build of earlier versions is
# started afresh: a toolchain is fixed at configure time.
if [ -f "$build/CMakeCache.txt" ] && ! grep -q "mingw-w64-x86_64-qt.cmake" "$build/CMakeCache.txt"; then
  rm -rf "$build"
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64-qt.cmake" -DCMAKE_PREFIX_PATH="$qt" \
  -DQT_HOST_PATH=/usr -DMENUVANE_GTEST_SOURCE=/usr/src/googletest >/dev/null
cmake --build "$build" -j"$(nproc)"
step "editor, tool and tests built"

# A prefix of our own, removed afterwards; Wine's messages stay quiet.
export WINEPREFIX
WINEPREFIX="$(mktemp -d /tmp/menuvane-wine.XXXXXX)"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LANG=C.UTF-8 LC_ALL=C.UTF-8
xvfb_pid=""
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$WINEPREFIX"
}
trap cleanup EXIT
wineboot --init >/dev/null 2>&1
wineserver -w
reg() { wine reg "$@" >/dev/null 2>&1; }

# An installation in a folder and a profile under a user folder, both named
# outside ASCII, announced in the registry as the file manager's installer does.
install_dir='C:\Program Files\Jürgen TC'
ini_file='C:\users\Юрий\wincmd.ini'
drive_c="$WINEPREFIX/drive_c"
mkdir -p "$drive_c/Program Files/Jürgen TC" "$drive_c/users/Юрий"
cp examples/Totalcmd.inc "$drive_c/Program Files/Jürgen TC/Totalcmd.inc"
cp examples/wincmd.ini "$drive_c/users/Юрий/wincmd.ini"
reg add 'HKLM\Software\Ghisler\Total Commander' /v InstallDir /t REG_SZ /d "$install_dir" /f
reg add 'HKCU\Software\Ghisler\Total Commander' /v IniFileName /t REG_SZ /d "$ini_file" /f

# Wine hands a program no QT_* variable of the shell: the test programs find
# theirs in the prefix's environment. Qt Test would write to the debugger
# channel, and the offscreen platform finds no fonts of its own.
reg add 'HKCU\Environment' /v QT_QPA_PLATFORM /d offscreen /f
reg add 'HKCU\Environment' /v QT_FORCE_STDERR_LOGGING /d 1 /f
reg add 'HKCU\Environment' /v QT_QPA_FONTDIR /d 'Z:\usr\share\fonts\truetype\dejavu' /f
wineserver -w
gcc="$("$triplet-gcc-posix" -dumpfullversion)"
gcc="${gcc%-posix}"
runtime="$qt/bin;/usr/lib/gcc/$triplet/${gcc%%.*}-posix;/usr/$triplet/lib"

export MENUVANE_TEST_INSTALLDIR="$install_dir" MENUVANE_TEST_INIFILE="$ini_file"
status=0
WINEPATH="$runtime" ctest --test-dir "$build" --output-on-failure -j"$(nproc)" || status=1
step "tests under Wine"

# Code pages: the rule the Linux build reads the locale by gives what Wine
# gives in each locale; the standard-library layers' tests again where Wine's
# code page is Cyrillic (1251) and Japanese (932).
for locale in "${wine_locales[@]}"; do
  if ! LC_ALL= LANG="$locale.UTF-8" MENUVANE_TEST_WINE_LOCALE="$locale.UTF-8" WINEPATH="$runtime" \
       wine "$build/tests/host_tests.exe" --gtest_filter='SystemCodePage.*' >/dev/null 2>&1; then
    echo "the code page of $locale.UTF-8 differs from Wine's:"
    LC_ALL= LANG="$locale.UTF-8" MENUVANE_TEST_WINE_LOCALE="$locale.UTF-8" WINEPATH="$runtime" \
      wine "$build/tests/host_tests.exe" --gtest_filter='SystemCodePage.*' 2>&1 | tr -d '\r' | grep -v '^\[ ' || true
    status=1
  fi
done
for locale in ru_RU.UTF-8 ja_JP.UTF-8; do
  LC_ALL= LANG="$locale" WINEPATH="$runtime" ctest --test-dir "$build" --output-on-failure -j"$(nproc)" \
    -E '^tst_' || { echo "tests failed in $locale"; status=1; }
done
step "code pages under Wine in ${#wine_locales[@]} locales, tests in ru_RU and ja_JP"

# The tool itself: it finds both files through the registry and reads the
# profile under the Cyrillic folder.
cli() { WINEPATH="$runtime" wine "$build/src/cli/menuvane-cli.exe" "$@" 2>&1 | tr -d '\r'; }
located="$(cli locate)" || true
for expected in "$install_dir\\Totalcmd.inc" "$ini_file"; do
  if ! grep -qF "$expected" <<<"$located"; then
    echo "menuvane-cli locate did not find $expected:"; echo "$located"; status=1
  fi
done
shown="$(cli show "$ini_file")" || true
if ! grep -qF "[submenu] Programs" <<<"$shown"; then
  echo "menuvane-cli show $ini_file failed:"; echo "$shown"; status=1
fi
copied='C:\users\Юрий\copy.ini'
if ! cli copy-menu "$ini_file" "$copied" >/dev/null || [ "$(cli show "$copied")" != "$shown" ]; then
  echo "menuvane-cli copy-menu into $copied failed"; status=1
fi
rm -f "$drive_c/users/Юрий/copy.ini"

# Files in their users' code pages, read by the tool in the users' locales:
# captions in their scripts, and paths with those letters found in the prefix.
mkdir -p "$drive_c/Программы" "$drive_c/ソフト/表示"
cp tests/data/codepages/ru-1251.ini "$drive_c/users/Юрий/ru.ini"
cp tests/data/codepages/ja-932.ini "$drive_c/users/Юрий/ja.ini"
: >"$drive_c/Программы/notepad.exe"
: >"$drive_c/ソフト/表示/能.exe"
for case in 'ru_RU.UTF-8|ru.ini|[submenu] Программы|  [program] Блокнот  =>  C:\Программы\notepad.exe' \
            'ja_JP.UTF-8|ja.ini|[submenu] ソフト|  [program] 表示  =>  C:\ソフト\表示\能.exe'; do
  IFS='|' read -r locale file submenu program <<<"$case"
  shown="$(LC_ALL= LANG="$locale" cli show "C:\\users\\Юрий\\$file")" || true
  if ! grep -qxF "$submenu" <<<"$shown" || ! grep -qF "$program  ->" <<<"$shown"; then
    echo "menuvane-cli in $locale read C:\\users\\Юрий\\$file as:"; echo "$shown"; status=1
  fi
done

rm -f "$build"/Menuvane-*-win64.*
(cd "$build" && cpack -G "NSIS;ZIP" >/dev/null)
installer="$(ls "$build"/Menuvane-*-win64.exe)"
zip="${installer%.exe}.zip"
[ -f "$zip" ] || { echo "cpack made no $zip"; status=1; }
step "installer $(basename "$installer") and zip made"

# The installer, silent. Nothing of the build is on the program's way now:
# no WINEPATH, and the windows platform rather than offscreen.
reg delete 'HKCU\Environment' /v QT_QPA_PLATFORM /f
wine "$installer" /S
wineserver -w
installed="$drive_c/Program Files/Menuvane"
for f in menuvane.exe menuvane-cli.exe Uninstall.exe qt.conf Qt6Widgets.dll platforms/qwindows.dll \
         styles/qwindowsvistastyle.dll translations/qtbase_de.qm lang/Deutsch.lng examples/wincmd.ini; do
  [ -f "$installed/$f" ] || { echo "missing after install: C:\\Program Files\\Menuvane\\$f"; status=1; }
done
start_menu="$(find "$drive_c" -ipath '*/Start Menu/Programs/Menuvane/Menuvane.lnk' | head -1)"
[ -n "$start_menu" ] || { echo "the installer made no Start-menu entry"; status=1; }

# The installed editor on its own display: it finds the profile through the
# registry, the keyboard adds a separator after the first item and saves.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.2; done
before="$(cli show "$ini_file")"
wine "$installed/menuvane.exe" >/dev/null 2>&1 &
# No window manager: each window is given the keyboard focus itself.
focus() { xdotool windowfocus --sync "$1" 2>/dev/null; }
# Windows other than the main one (the first start's donation dialog, the
# question after a save) are answered with a key: Escape, or N for "No".
answer_others() {
  local key="$1" w
  for w in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    [ "$w" = "$main" ] && continue
    focus "$w" && xdotool key "$key"
    sleep 1
  done
}
main="$(timeout 120 xdotool search --sync --onlyvisible --name 'wincmd\.ini' | head -1)" || main=""
if [ -z "$main" ]; then
  echo "the installed editor showed no window for wincmd.ini"; status=1
else
  sleep 3
  answer_others Escape
  # A separator after the root's last item, then File > Save.
  focus "$main" && xdotool key --delay 200 Home ctrl+l
  sleep 1
  focus "$main" && xdotool key ctrl+s
  sleep 3
  answer_others n
  import -window root "$build/windows-editor.png" 2>/dev/null || true
  focus "$main" && xdotool key alt+F4
fi
timeout 60 wineserver -w || { echo "the installed editor did not end"; wineserver -k; status=1; }
after="$(cli show "$ini_file")"
if [ "$(grep -c -F '[separator]' <<<"$after" || true)" -le "$(grep -c -F '[separator]' <<<"$before" || true)" ]; then
  echo "the installed editor saved no new separator into $ini_file:"; diff <(echo "$before") <(echo "$after") || true
  status=1
fi
# The Linux tool, when the test suite built it, reads the same menu.
linux_cli=build/src/cli/menuvane-cli
if [ -x "$linux_cli" ]; then
  from_linux="$("$linux_cli" show "$drive_c/users/Юрий/wincmd.ini" 2>&1)" || true
  if [ "$(grep -c -F '[separator]' <<<"$from_linux" || true)" != "$(grep -c -F '[separator]' <<<"$after" || true)" ]; then
    echo "menuvane-cli on Linux reads another menu from the saved file:"; echo "$from_linux"; status=1
  fi
fi
appdata_settings="$(find "$drive_c/users" -ipath '*/AppData/Roaming/menuvane/veltrix editors.ini' | head -1)"
[ -n "$appdata_settings" ] || { echo "the installed editor kept no settings in %APPDATA%\\menuvane"; status=1; }
[ ! -e "$installed/veltrix editors.ini" ] || { echo "the installed editor wrote its settings into Program Files"; status=1; }
kill "$xvfb_pid" 2>/dev/null || true
xvfb_pid=""
step "installed, edited and saved with the installed editor"

wine "$installed/Uninstall.exe" /S
wineserver -w
for _ in $(seq 30); do [ -e "$installed" ] || break; sleep 1; wineserver -w; done
[ ! -e "$installed/menuvane.exe" ] || { echo "the uninstaller left menuvane.exe"; status=1; }
[ ! -e "$start_menu" ] || { echo "the uninstaller left the Start-menu entry"; status=1; }
[ -f "$appdata_settings" ] || { echo "the uninstaller took the user's settings"; status=1; }
step "uninstalled"

[ "$status" -eq 0 ] && echo "Windows build: all tests passed under Wine; installer in $installer"
exit "$status"
