#!/usr/bin/env bash
# Puts beside the Windows programs in a folder what they need to start from
# there: the Qt plugins the editor uses (windows and offscreen platforms, the
# Vista style, the image formats), Qt's own translations for the languages in
# lang/, then every DLL that a program or a copied DLL imports, found in the
# Qt for Windows or in MinGW-w64's runtime. Windows' own DLLs are left.
#   scripts/deploy-qt-windows.sh QT_FOLDER PROGRAM_FOLDER
set -euo pipefail
qt="$1"
dir="$2"
triplet=x86_64-w64-mingw32
gcc="$("$triplet-gcc-posix" -dumpfullversion)"
gcc="${gcc%-posix}"
search=("$qt/bin" "/usr/lib/gcc/$triplet/${gcc%%.*}-posix" "/usr/$triplet/lib")

mkdir -p "$dir/platforms" "$dir/styles" "$dir/imageformats" "$dir/translations"
cp "$qt/plugins/platforms/qwindows.dll" "$qt/plugins/platforms/qoffscreen.dll" "$dir/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$dir/styles/"
cp "$qt"/plugins/imageformats/*.dll "$dir/imageformats/"
# Deutsch.lng is the language shipped in lang/.
for language in de; do
  cp "$qt/translations/qtbase_$language.qm" "$dir/translations/"
done

# Imports are followed until no copied file brings a new one.
declare -A seen=()
queue=("$dir"/*.exe "$dir"/platforms/*.dll "$dir"/styles/*.dll "$dir"/imageformats/*.dll)
while [ ${#queue[@]} -gt 0 ]; do
  file="${queue[0]}"
  queue=("${queue[@]:1}")
  while read -r dll; do
    key="${dll,,}"
    [ -n "${seen[$key]:-}" ] && continue
    seen[$key]=1
    for d in "${search[@]}"; do
      if [ -f "$d/$dll" ]; then
        cp "$d/$dll" "$dir/"
        queue+=("$dir/$dll")
        break
      fi
    done
  done < <("$triplet-objdump" -p "$file" | sed -n 's/^\tDLL Name: //p')
done
