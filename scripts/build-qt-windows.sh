#!/usr/bin/env bash
# Cross-builds a shared, Release Qt for 64-bit Windows (MinGW-w64, POSIX
# threads) from Debian's own sources: qt6-base of exactly the version of the
# host tools in qt6-base-dev-tools, which the cross-build runs (QT_HOST_PATH=/usr),
# and Qt SVG. Only what the editor and its tests use is built: Core, Gui,
# Widgets, Test, OpenGL (the windows plugin needs it) and Svg, with the windows
# and offscreen platforms and the Vista style.
#   qt=$(scripts/build-qt-windows.sh | tail -1)   # the Qt folder, last line
# The result is kept in ${MENUVANE_QT_WINDOWS_CACHE:-~/.cache/menuvane}, in a
# folder named after the Qt version and the toolchain; once its stamp is
# written, later runs only print the folder. Programs build against it with
# cmake/mingw-w64-x86_64-qt.cmake, -DCMAKE_PREFIX_PATH=<folder> -DQT_HOST_PATH=/usr;
# scripts/deploy-qt-windows.sh puts the DLLs beside them.
# A full build took 32 minutes on a 2-core machine with nothing else running,
# and left a folder of about 90 MB.
set -euo pipefail
cd "$(dirname "$0")/.."
repo="$PWD"

triplet=x86_64-w64-mingw32
cache_root="${MENUVANE_QT_WINDOWS_CACHE:-$HOME/.cache/menuvane}"

# The cheap path first: a finished cache needs no packages and no network.
host_qt_version() { dpkg-query -W -f='${Version}' qt6-base-dev-tools 2>/dev/null || true; }
upstream() { local v="${1#*:}"; v="${v%-*}"; echo "${v%%+*}"; }
gcc_version() {
  local v
  v="$("$triplet-gcc-posix" -dumpfullversion 2>/dev/null)" || return 0
  echo "${v%-posix}"
}
host_version="$(host_qt_version)"
gcc="$(gcc_version)"
if [ -n "$host_version" ] && [ -n "$gcc" ]; then
  prefix="$cache_root/qt-$(upstream "$host_version")-$triplet-posix-gcc$gcc"
  if [ -f "$prefix/.menuvane-complete" ]; then
    echo "$prefix"
    exit 0
  fi
fi

scripts/install-deps.sh dpkg-dev patch xz-utils perl cmake ninja-build g++-mingw-w64-x86-64-posix \
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
host_version="$(host_qt_version)"
qt_version="$(upstream "$host_version")"
gcc="$(gcc_version)"
prefix="$cache_root/qt-$qt_version-$triplet-posix-gcc$gcc"
stamp="$prefix/.menuvane-complete"
if [ -f "$stamp" ]; then
  echo "$prefix"
  exit 0
fi

sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"

has_source() { apt-cache showsrc "$1" 2>/dev/null | grep -q "^Package: $1\$"; }

# apt-get source needs deb-src entries; Debian's images ship only "Types: deb".
# Mirror those of the running release in a file of our own.
if ! has_source qt6-base; then
  own=/etc/apt/sources.list.d/menuvane-deb-src.sources
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    # Every stanza with "deb" among its Types, read again as sources.
    entries="$(awk '
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { if (s != "" && deb) printf "%s\n", s; s = ""; deb = 0; next }
      /^Types:/ { if ($0 ~ /[ \t]deb([ \t]|$)/) deb = 1; s = s "Types: deb-src\n"; next }
      { s = s $0 "\n" }
      END { if (s != "" && deb) printf "%s", s }' /etc/apt/sources.list.d/debian.sources)"
  elif [ -f /etc/apt/sources.list ]; then
    # One-line entries: "deb [options] URI suite component...".
    entries="$(awk '$1 == "deb" && $2 !~ /^\[/ {
        printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:", $2, $3
        for (i = 4; i <= NF; i++) printf " %s", $i
        printf "\n\n" }' /etc/apt/sources.list)"
  fi
  if [ -z "${entries:-}" ]; then
    echo "No Debian package source found to mirror as deb-src; add a deb-src entry by hand." >&2
    exit 1
  fi
  echo "Adding $own for apt-get source"
  printf '%s\n' "$entries" | $sudo_cmd tee "$own" >/dev/null
  $sudo_cmd apt-get update -qq
  if ! has_source qt6-base; then
    echo "apt-get still finds no source package qt6-base (see $own)." >&2
    exit 1
  fi
fi

# Sources and build trees stay until the install is complete, so that a
# stopped build carries on where it was.
work="$cache_root/work-qt-$qt_version-$triplet-posix-gcc$gcc"
mkdir -p "$work"
cd "$work"
started=$SECONDS

# qt6-base exactly as the host tools were built; qt6-svg of the same upstream
# release (it is packaged apart, with its own Debian revisions).
fetch() {
  local package="$1" wanted="$2" dsc version dir
  dsc="$(ls "${package}"_*.dsc 2>/dev/null | head -1 || true)"
  if [ -n "$dsc" ]; then
    version="$(sed -n 's/^Version: //p' "$dsc")"
    version="${version#*:}"
    # A download that stopped half way is started again.
    [ -f "$package-${version%-*}/CMakeLists.txt" ] || { rm -rf "${package}"_* "$package-${version%-*}"; dsc=""; }
  fi
  if [ -z "$dsc" ]; then
    local what="$package"
    [ "$wanted" = any ] || what="$package=$wanted"
    if ! apt-get source -q "$what" >/dev/null 2>&1; then
      rm -rf "${package}"_*
      echo "apt-get source $what failed." >&2
      return 1
    fi
    dsc="$(ls "${package}"_*.dsc | head -1)"
  fi
  version="$(sed -n 's/^Version: //p' "$dsc")"
  if [ "$(upstream "$version")" != "$qt_version" ]; then
    echo "$package source is $version but the host Qt tools are $host_version;" \
      "the cross-build needs the same Qt release." >&2
    return 1
  fi
  version="${version#*:}"
  dir="$work/$package-${version%-*}"
  [ -f "$dir/CMakeLists.txt" ] || { echo "Unpacked source not found at $dir." >&2; return 1; }
  echo "$dir"
}
base_src="$(fetch qt6-base "$host_version")"

toolchain="$repo/cmake/mingw-w64-x86_64-qt.cmake"
common=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DCMAKE_INSTALL_PREFIX="$prefix"
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF)

# Debian's tarball drops src/3rdparty/wintab, so no tablet events; the windows
# plugin of 6.4 does not build without OpenGL, so desktop OpenGL stays. Third-
# party libraries are Qt's bundled copies: MinGW has none of them but zlib.
# What no program of ours uses is left out to shorten the build: the Direct2D
# platform, PDF, ODF and Markdown text, graphics view, MDI and the calendar.
# DirectWrite 3 goes with Direct2D: 6.4 builds its font database only beside
# Direct2D, yet the windows plugin would use it (GDI fonts are the default).
cmake -S "$base_src" -B build-base "${common[@]}" \
  -DINPUT_opengl=desktop -DFEATURE_tabletevent=OFF \
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
  -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF -DFEATURE_vulkan=OFF \
  -DFEATURE_icu=OFF -DFEATURE_jpeg=OFF -DFEATURE_gif=ON -DFEATURE_png=ON \
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_pcre2=OFF \
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF \
  -DFEATURE_system_doubleconversion=OFF -DFEATURE_zstd=OFF \
  -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF -DFEATURE_pdf=OFF -DFEATURE_textodfwriter=OFF \
  -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF \
  -DFEATURE_graphicsview=OFF -DFEATURE_mdiarea=OFF -DFEATURE_calendarwidget=OFF >build-base.log ||
  { tail -40 build-base.log >&2; exit 1; }
cmake --build build-base -j"$(nproc)"
cmake --install build-base >/dev/null

# Qt SVG: Debian's qt6-svg when its source can be had. Where it cannot (some
# mirrors lack it), Debian's Qt 5 qtsvg-opensource-src with the port in
# scripts/qtsvg-qt6/: the same renderer, built as the Qt 6 module Svg.
svg_src="$(fetch qt6-svg any 2>/dev/null)" || svg_src=""
if [ -z "$svg_src" ]; then
  echo "qt6-svg source not available; building Svg from qtsvg-opensource-src instead"
  svg_src="$work/qtsvg-qt6"
  if [ ! -f "$svg_src/.cmake.conf" ]; then
    dsc="$(ls qtsvg-opensource-src_*.dsc 2>/dev/null | head -1 || true)"
    if [ -z "$dsc" ]; then
      apt-get source -q qtsvg-opensource-src >/dev/null 2>&1 || {
        echo "apt-get source can fetch neither qt6-svg nor qtsvg-opensource-src." >&2
        exit 1
      }
      dsc="$(ls qtsvg-opensource-src_*.dsc | head -1)"
    fi
    version="$(sed -n 's/^Version: //p' "$dsc")"
    rm -rf "$svg_src"
    cp -r "qtsvg-opensource-src-${version%-*}" "$svg_src"
    # Qt 5's pregenerated headers and the widget classes (SvgWidgets in Qt 6) go.
    rm -rf "$svg_src/include" "$svg_src"/src/svg/qsvgwidget.* "$svg_src"/src/svg/qgraphicssvgitem.*
    patch -d "$svg_src" -p1 -s --no-backup-if-mismatch <"$repo/scripts/qtsvg-qt6/qtsvg-5.15-on-qt6.patch"
    cp -r "$repo/scripts/qtsvg-qt6/CMakeLists.txt" "$repo/scripts/qtsvg-qt6/src" "$svg_src/"
    echo "set(QT_REPO_MODULE_VERSION \"$qt_version\")" >"$svg_src/.cmake.conf"
  fi
fi
cmake -S "$svg_src" -B build-svg "${common[@]}" -DCMAKE_PREFIX_PATH="$prefix" >build-svg.log ||
  { tail -40 build-svg.log >&2; exit 1; }
cmake --build build-svg -j"$(nproc)"
cmake --install build-svg >/dev/null

# Qt's own texts (dialog buttons and the like) do not depend on the platform:
# Debian's translations, where the editor's tests and deploy script look.
mkdir -p "$prefix/translations"
cp /usr/share/qt6/translations/qtbase_*.qm "$prefix/translations/"

minutes=$(((SECONDS - started + 59) / 60))
echo "Qt $qt_version for Windows built in $minutes min"
touch "$stamp"
cd /
rm -rf "$work"
echo "$prefix"
