#!/usr/bin/env bash
# Installs the build in build/ into a temporary DESTDIR, checks that every file
# is in its standard place and that the desktop entry and the AppStream
# metadata validate, then makes the .deb with CPack (left in build/).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh desktop-file-utils appstream dpkg-dev file

[ -f build/build.ninja ] || { scripts/install-deps.sh; scripts/build.sh; }
cmake --build build -j"$(nproc)" --target menuvane menuvane-cli

destdir="$(mktemp -d)"
trap 'rm -rf "$destdir"' EXIT
DESTDIR="$destdir" cmake --install build --prefix /usr >/dev/null

status=0
for f in usr/bin/menuvane usr/bin/menuvane-cli \
         usr/share/applications/org.menuvane.Menuvane.desktop \
         usr/share/icons/hicolor/scalable/apps/org.menuvane.Menuvane.svg \
         usr/share/metainfo/org.menuvane.Menuvane.metainfo.xml \
         usr/share/menuvane/examples/wincmd.ini usr/share/menuvane/examples/Totalcmd.inc usr/share/menuvane/lang/Deutsch.lng; do
  [ -e "$destdir/$f" ] || { echo "missing after install: /$f"; status=1; }
done
desktop-file-validate "$destdir/usr/share/applications/org.menuvane.Menuvane.desktop" || status=1
appstreamcli validate --no-net "$destdir/usr/share/metainfo/org.menuvane.Menuvane.metainfo.xml" || status=1
# The installed tool runs from its new place.
"$destdir/usr/bin/menuvane-cli" show "$destdir/usr/share/menuvane/examples/wincmd.ini" >/dev/null || status=1

(cd build && cpack -G DEB >/dev/null)
deb="$(ls -t build/menuvane_*.deb | head -n 1)"
listing="$(dpkg-deb -c "$deb")"
for f in ./usr/bin/menuvane ./usr/bin/menuvane-cli ./usr/share/applications/org.menuvane.Menuvane.desktop; do
  grep -q " $f\$" <<<"$listing" || { echo "$deb lacks $f"; status=1; }
done
grep -q libqt6widgets6 <<<"$(dpkg-deb -f "$deb" Depends)" || { echo "$deb does not depend on Qt"; status=1; }
[ "$status" -eq 0 ] && echo "Install check passed: $deb"
exit "$status"
